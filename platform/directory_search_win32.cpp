#include "platform/directory_search.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/directory_handle.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {

struct DirectorySearch::Handle {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA found{};
  bool pending = false;  // found holds an entry Next has not looked at
};

namespace {

// The volume-label bit of the old file systems; no file has it today.
constexpr DWORD kVolumeLabel = 0x08;
constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool Matches(const WIN32_FIND_DATAA& entry, EntryKind kind) {
  const DWORD attributes = entry.dwFileAttributes;
  if (kind == EntryKind::kFile) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | kHiddenOrSystem | kVolumeLabel)) == 0;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || IsDotOrDotDot(entry.cFileName)) return false;
  return kind == EntryKind::kDirectory || (attributes & kHiddenOrSystem) == 0;
}

}  // namespace

// "\*" is always appended, as the system searches "C:\\*" like "C:\*";
// looking for a separator at the end would need the code page. No path is
// no directory, never the root "\*" would search.
DirectorySearch::DirectorySearch(const std::string& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>()), kind_(kind) {
  if (directory.empty()) return;
  const std::string pattern = directory + "\\*";
  handle_->search = FindFirstFileA(pattern.c_str(), &handle_->found);
  handle_->pending = handle_->search != INVALID_HANDLE_VALUE;
}

// A folder held open cannot be renamed or removed, so its path still leads
// to it.
DirectorySearch::DirectorySearch(const DirectoryHandle& directory, EntryKind kind)
    : DirectorySearch(FolderPathOf(directory.descriptor()), kind) {}

DirectorySearch::~DirectorySearch() {
  if (handle_->search != INVALID_HANDLE_VALUE) FindClose(handle_->search);
}

bool DirectorySearch::Next(std::string_view& name) {
  if (handle_->search == INVALID_HANDLE_VALUE) return false;
  while (handle_->pending || FindNextFileA(handle_->search, &handle_->found)) {
    handle_->pending = false;
    if (Matches(handle_->found, kind_)) {
      name = std::string_view(handle_->found.cFileName, std::strlen(handle_->found.cFileName));
      return true;
    }
  }
  return false;
}

// The system reports no size for a directory of its own.
std::uint64_t DirectorySearch::SizeHint() const { return 0; }

}  // namespace tallyfix::platform
