// Files, folders and attributes made and read through the ANSI calls, so
// names reach the system as the same bytes the backend passes: the fixtures
// of the tests of the Win32 backend.
#ifndef TALLYFIX_TESTS_SUPPORT_WIN32_FIXTURES_H_
#define TALLYFIX_TESTS_SUPPORT_WIN32_FIXTURES_H_

#include <windows.h>

#include <set>
#include <string>

#include "support/temp_dir.h"

namespace tallyfix::win32_test {

inline void WriteFileBytes(const std::string& path, const std::string& data) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(file);
}

// "<missing>" when the file cannot be opened.
inline std::string ReadFileBytes(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string data;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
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

// A temporary directory whose entries lose their read-only, hidden and
// system attributes before it is removed, so the removal never stops at one.
class Win32TempDir {
 public:
  ~Win32TempDir() { ClearAttributes(dir_.path()); }
  Win32TempDir() = default;
  Win32TempDir(const Win32TempDir&) = delete;
  Win32TempDir& operator=(const Win32TempDir&) = delete;

  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_.path() + "\\" + name; }

 private:
  static void ClearAttributes(const std::string& folder) {
    for (const std::string& name : StoredNames(folder)) {
      const std::string path = folder + "\\" + name;
      const DWORD attributes = GetFileAttributesA(path.c_str());
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ClearAttributes(path);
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
