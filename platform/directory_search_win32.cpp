#include "platform/directory_search.h"

#include <windows.h>

#include <string>

#include "platform/directory_handle.h"
#include "platform/win32_files.h"

namespace tallyfix::platform {

// Listed through the wide calls: the ANSI ones would give a name the code
// page cannot hold under a best-fit or default character, which may be
// another entry's name. Such a name is left out.
struct DirectorySearch::Handle {
  explicit Handle(const std::string& pattern) : search(pattern) {}
  WideSearch search;
};

namespace {

// The volume-label bit of the old file systems; no file has it today.
constexpr DWORD kVolumeLabel = 0x08;
constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

bool Matches(DWORD attributes, const std::string& name, EntryKind kind) {
  if (kind == EntryKind::kFile) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | kHiddenOrSystem | kVolumeLabel)) == 0;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || IsDotOrDotDot(name)) return false;
  return kind == EntryKind::kDirectory || (attributes & kHiddenOrSystem) == 0;
}

}  // namespace

// "\*" is always appended, as the system searches "C:\\*" like "C:\*";
// looking for a separator at the end would need the code page. No path is
// no directory, never the root "\*" would search.
DirectorySearch::DirectorySearch(const std::string& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>(directory.empty() ? std::string() : directory + "\\*")),
      kind_(kind) {}

// A folder held open cannot be renamed or removed, so its path still leads
// to it.
DirectorySearch::DirectorySearch(const DirectoryHandle& directory, EntryKind kind)
    : DirectorySearch(directory.path(), kind) {}

DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::Next(std::string_view& name) {
  while (handle_->search.Next()) {
    if (Matches(handle_->search.attributes(), handle_->search.name(), kind_)) {
      name = handle_->search.name();
      return true;
    }
  }
  return false;
}

// The system reports no size for a directory of its own.
std::uint64_t DirectorySearch::SizeHint() const { return 0; }

}  // namespace tallyfix::platform
