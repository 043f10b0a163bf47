#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

struct DirectorySearch::Handle {
  DIR* stream = nullptr;
};

namespace {

std::atomic<std::uint64_t> searches_started{0};

// The entry's type after following links; 0 when it cannot be read.
mode_t FollowedType(DIR* stream, const dirent& entry) {
  struct stat status;
  if (fstatat(dirfd(stream), entry.d_name, &status, 0) != 0) return 0;
  return status.st_mode & S_IFMT;
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The system's rule: a leading "." hides a name.
bool IsHidden(const char* name) { return name[0] == '.'; }

// What the entry is after following links, from d_type where it tells: a
// directory, a regular file, or 0 for anything else. Links and unknown types
// alone cost a stat.
mode_t EntryType(DIR* stream, const dirent& entry) {
  if (entry.d_type == DT_DIR) return S_IFDIR;
  if (entry.d_type == DT_REG) return S_IFREG;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return 0;
  return FollowedType(stream, entry);
}

// Whether the entry belongs to the search, and with kDirectoryOrFile whether
// it is a directory.
bool Matches(DIR* stream, const dirent& entry, EntryKind kind, bool& directory) {
  const char* name = entry.d_name;
  if (IsDotOrDotDot(name)) return false;
  const bool hidden = IsHidden(name);
  // A hidden name is left out of each kind but kDirectory before its type
  // is asked, so hidden links cost no stat.
  if (hidden && kind != EntryKind::kDirectory && kind != EntryKind::kDirectoryOrFile) return false;
  const mode_t type = EntryType(stream, entry);
  directory = type == S_IFDIR;
  switch (kind) {
    case EntryKind::kDirectory:
    case EntryKind::kShownDirectory:
      return directory;
    case EntryKind::kFile:
      return type == S_IFREG;
    case EntryKind::kDirectoryOrFile:
      return directory || (type == S_IFREG && !hidden);
  }
  return false;
}

}  // namespace

DirectorySearch::DirectorySearch(const std::string& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>()), kind_(kind) {
  handle_->stream = opendir(directory.c_str());
  if (handle_->stream != nullptr) ++searches_started;
}

DirectorySearch::DirectorySearch(const DirectoryHandle& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>()), kind_(kind) {
  if (!directory.valid()) return;
  const int descriptor = openat(directory.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  handle_->stream = fdopendir(descriptor);
  if (handle_->stream == nullptr) {
    close(descriptor);
    return;
  }
  ++searches_started;
}

DirectorySearch::~DirectorySearch() {
  if (handle_->stream != nullptr) closedir(handle_->stream);
}

bool DirectorySearch::Next(std::string_view& name) {
  FoundEntry entry;
  if (!Next(entry)) return false;
  name = entry.name;
  return true;
}

bool DirectorySearch::Next(FoundEntry& found) {
  if (handle_->stream == nullptr) return false;
  while (const dirent* entry = readdir(handle_->stream)) {
    bool directory = false;
    if (Matches(handle_->stream, *entry, kind_, directory)) {
      found.name = std::string_view(entry->d_name, std::strlen(entry->d_name));
      found.directory = directory;
      found.hidden = IsHidden(entry->d_name);
      return true;
    }
  }
  return false;
}

std::uint64_t DirectorySearch::SearchesStarted() { return searches_started; }

std::uint64_t DirectorySearch::SizeHint() const {
  struct stat status;
  if (handle_->stream == nullptr || fstat(dirfd(handle_->stream), &status) != 0 ||
      !S_ISDIR(status.st_mode) || status.st_size < 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace tallyfix::platform
