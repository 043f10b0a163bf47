#include "platform/directory_handle.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

// A DirectoryHandle's descriptor is a key into this table: the system's handle
// is pointer-sized, and the ANSI calls want the folder's path besides.
struct OpenFolder {
  HANDLE handle;
  std::string path;
};

struct FolderTable {
  std::mutex mutex;
  std::map<int, OpenFolder> folders;
  int next_key = 0;
};

FolderTable& Table() {
  static FolderTable table;
  return table;
}

int Register(HANDLE handle, std::string path) {
  FolderTable& table = Table();
  const std::lock_guard lock(table.mutex);
  const int key = table.next_key++;
  table.folders.emplace(key, OpenFolder{handle, std::move(path)});
  return key;
}

void Unregister(int key) {
  if (key < 0) return;
  FolderTable& table = Table();
  const std::lock_guard lock(table.mutex);
  const auto found = table.folders.find(key);
  if (found == table.folders.end()) return;
  CloseHandle(found->second.handle);
  table.folders.erase(found);
}

// The folder held without the share right to delete, so no other program
// can rename or remove it while a command works in it. With follow_links
// false a link or junction of that name is refused, never followed.
int OpenFolderAt(const std::string& path, bool follow_links) {
  const std::string full = FullPath(path);
  if (full.empty()) return -1;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileA(full.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (!follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
    CloseHandle(handle);
    return -1;
  }
  return Register(handle, full);
}

}  // namespace

std::string FolderPathOf(int descriptor) {
  FolderTable& table = Table();
  const std::lock_guard lock(table.mutex);
  const auto found = table.folders.find(descriptor);
  return found == table.folders.end() ? std::string() : found->second.path;
}

DirectoryHandle DirectoryHandle::Open(const std::string& path) {
  return DirectoryHandle(OpenFolderAt(path, true));
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    Unregister(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() { Unregister(descriptor_); }

// Only a real folder serves: a link or junction named like the work folder
// could send the copies anywhere, so it is never followed.
DirectoryHandle DirectoryHandle::OpenWorkFolder(const std::string& name) const {
  if (!valid()) return {};
  const std::string path = EntryPath(FolderPathOf(descriptor_), name);
  CreateDirectoryA(path.c_str(), nullptr);
  return DirectoryHandle(OpenFolderAt(path, false));
}

}  // namespace tallyfix::platform
