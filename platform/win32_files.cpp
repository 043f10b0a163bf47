/*
 * Converts between the byte strings the rest of the program holds as names and the UTF-16 form in
 * which Windows stores and measures them. Conversions go through CP_ACP, so a path has the meaning
 * here that the ANSI calls give it. Paths are split and joined as the system does it, and their
 * lengths are counted in UTF-16 units, which is what decides whether a generated name fits.
 * Directory searches run wide and hand each found name through ToAnsiName, which drops names that
 * do not survive the round trip.
 */
#include "platform/win32_files.h"

#include <algorithm>

#include "platform/intermediate_names.h"

namespace tallyfix::platform {
namespace {

UINT AnsiCodePage() {
  static const UINT code_page = GetACP();
  return code_page;
}

// The Unicode form the ANSI calls give a path.
std::wstring WidePath(const std::string& path) {
  // MultiByteToWideChar fails on a length of zero, so an empty path is answered before the call.
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  // The first call only counts. As the size is given, no closing zero is counted or written.
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
  std::wstring wide = WidePath(path);
  // Up to 259 characters, or with the prefix already there, the path stays as it is. A longer
  // "C:\a..." becomes "\\?\C:\a...", and "\\server\share..." becomes "\\?\UNC\server\share...",
  // its own two backslashes dropped by substr(2). The prefix turns off the system's clean-up of
  // "/" and "..", so path must already be a full one.
  if (wide.size() <= kLongestPath || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  if (wide.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + wide.substr(2);
  return L"\\\\?\\" + wide;
}

namespace {

// Without the reparse flag a link is followed, as every other call here does.
HANDLE OpenForQuery(const std::string& path) {
  // Access 0 asks for no right to the contents, and full sharing keeps other openers from
  // conflicting. The backup flag is needed to open a folder at all.
  return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::string FullPath(const std::string& path) {
  const FolderAndName parts = SplitFullPath(path);
  return parts.folder + parts.name;
}

FolderAndName SplitFullPath(const std::string& path) {
  std::string buffer(MAX_PATH, '\0');
  char* name = nullptr;
  DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                                  &name);
  // On success the result leaves out the closing zero; when the buffer is too small it is the size
  // needed, zero included. The second call also sets name again, since it must point into the
  // resized buffer.
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                              &name);
  }
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length);
  // A path ending in a separator has no name part: "C:\dir\" gives that whole text as the folder
  // and an empty name.
  if (name == nullptr) return {buffer, {}};
  const auto split = static_cast<std::size_t>(name - buffer.data());
  return {buffer.substr(0, split), buffer.substr(split)};
}

std::string EntryPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // The last character, taken whole: a trail byte equal to "\" is no
  // separator.
  const char* last = CharPrevA(folder.c_str(), folder.c_str() + folder.size());
  // In code page 932 the bytes 0x95 0x5C are one character. CharPrevA then points at 0x95, not at
  // the last byte, so a separator is still added.
  const bool ends_in_separator =
      last == folder.c_str() + folder.size() - 1 && (*last == '\\' || *last == '/');
  return ends_in_separator ? folder + name : folder + "\\" + name;
}

std::size_t SystemLength(const std::string& path) {
  if (path.empty()) return 0;
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0);
  return static_cast<std::size_t>(std::max(length, 0));
}

// A double-byte code page counts a character of two bytes once, so the
// bytes a name may take are narrowed by its excess until it fits.
std::string NameThatFits(const std::string& folder,
                         const std::function<std::string(std::size_t longest)>& name_for) {
  // Joining an empty name counts the separator too: a folder of 250 characters without one uses
  // 251 and leaves room for 8.
  const std::size_t used = SystemLength(EntryPath(folder, ""));
  if (used >= kLongestPath) return {};
  const std::size_t room = kLongestPath - used;
  std::size_t longest = kLongestName;
  for (;;) {
    std::string name = name_for(longest);
    if (name.empty()) return {};
    const std::size_t length = SystemLength(name);
    if (length <= room) return name;
    // With room for 8, a name of ten double-byte characters has 20 bytes and an excess of 2, so
    // the next try may take 18 bytes. Starting from the name's real size makes each round ask for
    // less than the last name took, so the loop ends.
    const std::size_t bytes = std::min(longest, name.size());
    const std::size_t excess = length - room;
    if (bytes <= excess) return {};
    longest = bytes - excess;
  }
}

// UTF-8 has no best fit and no default character; it refuses only what is
// no character, such as a lone surrogate.
bool ToAnsiName(std::wstring_view name, std::string& ansi) {
  ansi.clear();
  if (name.empty()) return true;
  const int wide_length = static_cast<int>(name.size());
  const bool utf8 = AnsiCodePage() == CP_UTF8;
  BOOL used_default = FALSE;
  // Four bytes for each UTF-16 unit are enough: UTF-8 needs at most three, a double-byte page two.
  ansi.resize(name.size() * 4);
  // For UTF-8 the call fails if given the best-fit flag or a pointer for the used default, so each
  // kind of code page gets its own arguments.
  const int length = WideCharToMultiByte(
      CP_ACP, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, name.data(), wide_length,
      ansi.data(), static_cast<int>(ansi.size()), nullptr, utf8 ? nullptr : &used_default);
  if (length <= 0 || used_default) return false;
  ansi.resize(static_cast<std::size_t>(length));
  // The way back proves it: a name that comes back otherwise names another
  // entry, or none.
  std::wstring back(name.size(), L'\0');
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), length, back.data(),
                             wide_length) == wide_length &&
         back == name;
}

WideSearch::WideSearch(const std::string& pattern) {
  if (pattern.empty()) return;
  search_ = FindFirstFileW(WidePath(pattern).c_str(), &found_);
  pending_ = search_ != INVALID_HANDLE_VALUE;
}

WideSearch::~WideSearch() {
  if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
}

bool WideSearch::Next() {
  if (search_ == INVALID_HANDLE_VALUE) return false;
  // FindFirstFileW has already delivered the first entry, so pending_ lets it be looked at before
  // the search is moved on.
  while (pending_ || FindNextFileW(search_, &found_)) {
    pending_ = false;
    if (ToAnsiName(found_.cFileName, name_)) return true;
  }
  return false;
}

bool IsSameEntry(const std::string& first, const std::string& second) {
  // Both handles stay open through the comparison, since a file index may be given to another file
  // once its own is gone. If either path cannot be opened, the answer is false.
  const ScopedHandle a(OpenForQuery(first));
  const ScopedHandle b(OpenForQuery(second));
  BY_HANDLE_FILE_INFORMATION first_info{};
  BY_HANDLE_FILE_INFORMATION second_info{};
  return a.valid() && b.valid() && GetFileInformationByHandle(a.get(), &first_info) &&
         GetFileInformationByHandle(b.get(), &second_info) &&
         first_info.dwVolumeSerialNumber == second_info.dwVolumeSerialNumber &&
         first_info.nFileIndexHigh == second_info.nFileIndexHigh &&
         first_info.nFileIndexLow == second_info.nFileIndexLow;
}

std::optional<std::string> StoredName(const std::string& path) {
  // The path serves as a pattern without wildcards, so the one match carries the stored spelling:
  // asking for "README.TXT" can give "Readme.txt".
  WideSearch search(path);
  if (!search.Next()) return std::nullopt;
  return search.name();
}

void RemoveFile(const std::string& path) {
  // DeleteFileA refuses a read-only file, so the attribute has to go first.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

}  // namespace tallyfix::platform
