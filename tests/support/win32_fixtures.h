// Files, folders and attributes made and read through the ANSI calls, so
// names reach the system as the same bytes the backend passes, and through
// the wide calls where a name or a path is beyond what the ANSI calls take:
// the fixtures of the tests of the Win32 backend.
#ifndef TALLYFIX_TESTS_SUPPORT_WIN32_FIXTURES_H_
#define TALLYFIX_TESTS_SUPPORT_WIN32_FIXTURES_H_

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace tallyfix::win32_test {

// Writes data to a file opened for writing, then closes it.
inline void WriteAndClose(HANDLE file, const std::string& data) {
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(file);
}

// The whole content of a file opened for reading, which it then closes;
// "<missing>" when the file could not be opened.
inline std::string ReadAndClose(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string data;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
}

inline void WriteFileBytes(const std::string& path, const std::string& data) {
  WriteAndClose(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                data);
}

inline std::string ReadFileBytes(const std::string& path) {
  return ReadAndClose(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

inline void AddAttributes(const std::string& path, DWORD attributes) {
  SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | attributes);
}

// Every name in folder except "." and "..", as the folder stores it.
inline std::set<std::string> StoredNames(const std::string& folder) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.insert(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

// The Unicode form the ANSI calls give a path or name.
inline std::wstring Wide(const std::string& text) {
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(text.size()), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size)));
  return wide;
}

// The length the system counts against MAX_PATH.
inline std::size_t SystemLength(const std::string& path) { return Wide(path).size(); }

// The long-path form, which no length limit stops.
inline std::wstring LongPath(const std::wstring& path) { return L"\\\\?\\" + path; }

inline void WriteWideFile(const std::wstring& path, const std::string& data) {
  WriteAndClose(CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                data);
}

inline std::string ReadWideFile(const std::wstring& path) {
  return ReadAndClose(CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Every name in folder except "." and "..", as the folder stores it in
// Unicode, also those the ANSI code page cannot hold.
inline std::set<std::wstring> StoredWideNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(LongPath(folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.insert(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// A folder below base whose path is exactly `length` characters long, made
// of parts short enough for any file system; in a double-byte code page
// every other character of theirs takes two bytes. Folders longer than the
// ANSI calls make are made in the long-path form.
inline std::string MakeFolderOfLength(const std::string& base, std::size_t length) {
  constexpr std::size_t kLongestPart = 40;
  const std::string filler = GetACP() == 932 ? "\x95\x5C" "d" : "dd";  // 表 and d
  std::string folder = base;
  while (SystemLength(folder) < length) {
    const std::size_t left = length - SystemLength(folder) - 1;
    // Never a last part of nothing: a part of one character stays for it.
    const std::size_t part_length = left > kLongestPart ? std::min(kLongestPart, left - 2) : left;
    std::string part;
    while (SystemLength(part) < part_length) {
      part += SystemLength(part) + 2 <= part_length ? filler : "e";
    }
    folder += "\\" + part;
    CreateDirectoryW(LongPath(Wide(folder)).c_str(), nullptr);
  }
  return folder;
}

// A temporary directory whose entries lose their read-only, hidden and
// system attributes before it is removed, so the removal never stops at one.
class Win32TempDir {
 public:
  ~Win32TempDir() { ClearAttributes(Wide(dir_.path())); }
  Win32TempDir() = default;
  Win32TempDir(const Win32TempDir&) = delete;
  Win32TempDir& operator=(const Win32TempDir&) = delete;

  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_.path() + "\\" + name; }

 private:
  static void ClearAttributes(const std::wstring& folder) {
    for (const std::wstring& name : StoredWideNames(folder)) {
      const std::wstring path = LongPath(folder + L"\\" + name);
      const DWORD attributes = GetFileAttributesW(path.c_str());
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ClearAttributes(folder + L"\\" + name);
      }
    }
  }

  TempDir dir_;
};

// Shift-JIS bytes of names the tests need; the second byte of each of the
// first two is "\" (0x5C), that of the third is "a" (0x61).
inline constexpr char kHyou[] = "\x95\x5C";  // 表
inline constexpr char kSo[] = "\x83\x5C";    // ソ
inline constexpr char kDi[] = "\x83\x61";    // ヂ

inline bool JapaneseCodePage() { return GetACP() == 932; }

}  // namespace tallyfix::win32_test

#endif  // TALLYFIX_TESTS_SUPPORT_WIN32_FIXTURES_H_
