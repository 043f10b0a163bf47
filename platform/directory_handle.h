// A directory held open for one command, so that every step of the command is
// made relative to the directory itself and never through a path that another
// program can swap underneath.
#ifndef TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_
#define TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_

#include <string>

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

  bool valid() const { return descriptor_ >= 0; }
  // Whether the directory is gone: removed since it was opened, or none held.
  bool Removed() const;

  // The work folder `name` inside this directory, made with the system's
  // default access when missing. A link of that name is followed only when it
  // belongs to the user running the program or to this directory's owner, and
  // never when it leads back to this directory; a refused link, or anything
  // that is not a directory, gives an invalid handle.
  DirectoryHandle OpenWorkFolder(const std::string& name) const;

  // The system's handle, for the platform layer only.
  int descriptor() const { return descriptor_; }

 private:
  explicit DirectoryHandle(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DIRECTORY_HANDLE_H_
