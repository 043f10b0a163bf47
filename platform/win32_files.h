// Win32 backend only: what its files share: a handle closed with its scope,
// full paths split by the system, entries of a folder held open, and the
// name an entry has as its folder stores it.
#ifndef TALLYFIX_PLATFORM_WIN32_FILES_H_
#define TALLYFIX_PLATFORM_WIN32_FILES_H_

#include <windows.h>

#include <optional>
#include <string>

namespace tallyfix::platform {

// Closes a handle when it goes out of scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() {
    if (valid()) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// The system's full form of path; empty when it has none.
std::string FullPath(const std::string& path);

// A path's folder (with its separator) and the entry's name, split where the
// system splits them, so a double-byte character ending in the separator's
// byte is never cut.
struct FolderAndName {
  std::string folder;
  std::string name;
};
FolderAndName SplitFullPath(const std::string& path);

// The entry `name` of folder: the system's separator between them unless the
// folder ends in one.
std::string EntryPath(const std::string& folder, const std::string& name);

// The full path of the folder a DirectoryHandle holds, by its descriptor;
// empty for none.
std::string FolderPathOf(int descriptor);

// Whether two paths are one file or folder: the same volume and file index.
bool IsSameEntry(const std::string& first, const std::string& second);

// The entry's name as its folder stores it, which may differ from the name
// asked for in case; nothing when the entry is missing.
std::optional<std::string> StoredName(const std::string& path);

// Removes a file, also a read-only one.
void RemoveFile(const std::string& path);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_WIN32_FILES_H_
