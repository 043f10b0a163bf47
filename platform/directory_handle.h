// A directory held open for one command, so that every step of the command is
// made relative to the directory itself and never through a path that another
// program can swap underneath.
#ifndef TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_
#define TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_

#include <string>
#include <utility>

namespace tallyfix::platform {

class DirectoryHandle {
 public:
  // No directory: every operation on it fails.
  DirectoryHandle() = default;
  // Opens the directory at path (links followed); not valid when that fails.
  static DirectoryHandle Open(const std::string& path);

  DirectoryHandle(DirectoryHandle&& other) noexcept;
  DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  ~DirectoryHandle();

#ifdef _WIN32
  bool valid() const { return handle_ != nullptr; }
#else
  bool valid() const { return descriptor_ >= 0; }
#endif
  // Whether the directory is gone: removed since it was opened, or none held.
  bool Removed() const;

  // The work folder `name` inside this directory, made with the system's
  // default access when missing. A link of that name is followed only when it
  // belongs to the user running the program or to this directory's owner, and
  // never when it leads back to this directory; a refused link, anything
  // that is not a directory, a view of this directory, and a folder whose
  // entries can never be removed again (append-only, immutable) give an
  // invalid handle.
  DirectoryHandle OpenWorkFolder(const std::string& name) const;

#ifdef _WIN32
  // The system's handle (a HANDLE, named without <windows.h>) and the full
  // path it was opened by, for the platform layer only: the ANSI calls take
  // paths.
  void* handle() const { return handle_; }
  const std::string& path() const { return path_; }
#else
  // The system's handle, for the platform layer only.
  int descriptor() const { return descriptor_; }
  // Whether the directory is on a FUSE volume: asked once, as an open
  // directory never changes volume.
  bool OnFuse() const { return on_fuse_; }
#endif

 private:
#ifdef _WIN32
  DirectoryHandle(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  void* handle_ = nullptr;
  std::string path_;
#else
  explicit DirectoryHandle(int descriptor);

  int descriptor_ = -1;
  bool on_fuse_ = false;
#endif
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_
