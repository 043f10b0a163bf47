#include "platform/directory_search.h"

#include <windows.h>

#include <atomic>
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

std::atomic<std::uint64_t> searches_started{0};

// The volume-label bit of the old file systems; no file has it today.
constexpr DWORD kVolumeLabel = 0x08;
constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

bool IsDotOrDotDot(const std::string& name) { return name == "." || name == ".."; }

bool IsFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | kHiddenOrSystem | kVolumeLabel)) == 0;
}

bool Matches(DWORD attributes, const std::string& name, EntryKind kind) {
  if (kind == EntryKind::kFile) return IsFile(attributes);
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsDotOrDotDot(name);
  if (kind == EntryKind::kDirectoryOrFile) return directory || IsFile(attributes);
  if (!directory) return false;
  return kind == EntryKind::kDirectory || (attributes & kHiddenOrSystem) == 0;
}

}  // namespace

// "\*" is always appended, as the system searches "C:\\*" like "C:\*";
// looking for a separator at the end would need the code page. No path is
// no directory, never the root "\*" would search.
DirectorySearch::DirectorySearch(const std::string& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>(directory.empty() ? std::string() : directory + "\\*")),
      kind_(kind) {
  if (handle_->search.started()) ++searches_started;
}

// A folder held open cannot be renamed or removed, so its path still leads
// to it.
DirectorySearch::DirectorySearch(const DirectoryHandle& directory, EntryKind kind)
    : DirectorySearch(directory.path(), kind) {}

DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::Next(std::string_view& name) {
  FoundEntry entry;
  if (!Next(entry)) return false;
  name = entry.name;
  return true;
}

bool DirectorySearch::Next(FoundEntry& entry) {
  while (handle_->search.Next()) {
    const DWORD attributes = handle_->search.attributes();
    if (Matches(attributes, handle_->search.name(), kind_)) {
      entry.name = handle_->search.name();
      entry.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      entry.hidden = (attributes & kHiddenOrSystem) != 0;
      return true;
    }
  }
  return false;
}

std::uint64_t DirectorySearch::SearchesStarted() { return searches_started; }

// The system reports no size for a directory of its own.
std::uint64_t DirectorySearch::SizeHint() const { return 0; }

}  // namespace tallyfix::platform
