#include "platform/directory_handle.h"

#include <windows.h>

#include <type_traits>
#include <utility>

#include "platform/win32_files.h"

namespace tallyfix::platform {
namespace {

static_assert(std::is_same_v<HANDLE, void*>, "DirectoryHandle holds a HANDLE as void*");

// The sharing check ignores an open that asks for no data access, so the
// folder is opened for listing: without the share right to delete, no other
// program can rename or remove it while we hold it. With follow_links false
// a link or junction of that name is refused, never followed.
HANDLE OpenFolderAt(const std::string& full_path, bool follow_links) {
  if (full_path.empty()) return nullptr;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileA(full_path.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (!follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
    CloseHandle(handle);
    return nullptr;
  }
  return handle;
}

}  // namespace

DirectoryHandle DirectoryHandle::Open(const std::string& path) {
  std::string full_path = FullPath(path);
  const HANDLE handle = OpenFolderAt(full_path, true);
  if (handle == nullptr) return {};
  return DirectoryHandle(handle, std::move(full_path));
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

// Only a real folder serves: a link or junction named like the work folder
// could send the copies anywhere, so it is never followed.
DirectoryHandle DirectoryHandle::OpenWorkFolder(const std::string& name) const {
  if (!valid()) return {};
  std::string work_path = EntryPath(path_, name);
  CreateDirectoryA(work_path.c_str(), nullptr);
  const HANDLE handle = OpenFolderAt(work_path, false);
  if (handle == nullptr) return {};
  return DirectoryHandle(handle, std::move(work_path));
}

// A folder is held without the share right to delete, so no one removes it
// while it is open.
bool DirectoryHandle::Removed() const { return !valid(); }

}  // namespace tallyfix::platform
