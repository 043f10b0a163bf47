// Win32 backend only: what its files share: a handle closed with its scope,
// full paths split by the system, the length the ANSI calls take, names
// listed through the wide calls, and the name an entry has as its folder
// stores it.
#ifndef TALLYFIX_PLATFORM_WIN32_FILES_H_
#define TALLYFIX_PLATFORM_WIN32_FILES_H_

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The longest path the ANSI calls take, in the system's characters: MAX_PATH
// less the closing zero.
inline constexpr std::size_t kLongestPath = MAX_PATH - 1;

// The Unicode form of a full path the ANSI calls give it; one longer than
// they take in the form "\\?\" (or "\\?\UNC\"), which the wide calls take
// up to the file system's own limit.
std::wstring SystemPath(const std::string& path);

// The length the system counts against MAX_PATH: that of the path's Unicode
// form, so a double-byte character counts once.
std::size_t SystemLength(const std::string& path);

// The name name_for gives for the most bytes it may take (kLongestName at
// most) whose entry of folder still has a path the ANSI calls take; empty
// when name_for gives none that fits.
std::string NameThatFits(const std::string& folder,
                         const std::function<std::string(std::size_t longest)>& name_for);

// The ANSI form of a name the system gives in Unicode, when it goes there
// and back unchanged: no best-fit character, no default character. False
// for any other name, which no ANSI call could reach under its own name.
bool ToAnsiName(std::wstring_view name, std::string& ansi);

// The entries a pattern of the ANSI calls matches, searched through the
// wide calls; an entry whose name does not go into the ANSI code page and
// back unchanged is left out, so it is never taken for another entry.
class WideSearch {
 public:
  explicit WideSearch(const std::string& pattern);
  ~WideSearch();
  WideSearch(const WideSearch&) = delete;
  WideSearch& operator=(const WideSearch&) = delete;

  // Whether the system began the search.
  bool started() const { return search_ != INVALID_HANDLE_VALUE; }
  // Steps to the next entry; false at the end.
  bool Next();
  const std::string& name() const { return name_; }
  DWORD attributes() const { return found_.dwFileAttributes; }

 private:
  HANDLE search_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found_{};
  bool pending_ = false;  // found_ holds an entry Next has not looked at
  std::string name_;
};

// Whether two paths are one file or folder: the same volume and file index.
bool IsSameEntry(const std::string& first, const std::string& second);

// The entry's name as its folder stores it, which may differ from the name
// asked for in case; nothing when the entry is missing or its name does not
// go into the ANSI code page and back.
std::optional<std::string> StoredName(const std::string& path);

// Removes a file, also a read-only one.
void RemoveFile(const std::string& path);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_WIN32_FILES_H_
