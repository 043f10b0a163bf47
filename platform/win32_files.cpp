#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

// Without the reparse flag a link is followed, as every other call here does.
HANDLE OpenForQuery(const std::string& path) {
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
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(),
                              &name);
  }
  if (length == 0 || length >= buffer.size()) return {};
  buffer.resize(length);
  if (name == nullptr) return {buffer, {}};
  const auto split = static_cast<std::size_t>(name - buffer.data());
  return {buffer.substr(0, split), buffer.substr(split)};
}

std::string EntryPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // The last character, taken whole: a trail byte equal to "\" is no
  // separator.
  const char* last = CharPrevA(folder.c_str(), folder.c_str() + folder.size());
  const bool ends_in_separator =
      last == folder.c_str() + folder.size() - 1 && (*last == '\\' || *last == '/');
  return ends_in_separator ? folder + name : folder + "\\" + name;
}

bool IsSameEntry(const std::string& first, const std::string& second) {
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
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return std::string(found.cFileName);
}

void RemoveFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

}  // namespace tallyfix::platform
