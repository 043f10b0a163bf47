#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

struct DirectorySearch::Handle {
  DIR* stream = nullptr;
};

namespace {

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

bool Matches(DIR* stream, const dirent& entry, EntryKind kind) {
  const char* name = entry.d_name;
  if (kind != EntryKind::kFile) {
    if (IsDotOrDotDot(name)) return false;
    if (kind == EntryKind::kShownDirectory && IsHidden(name)) return false;
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    return FollowedType(stream, entry) == S_IFDIR;
  }
  if (IsHidden(name)) return false;
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  return FollowedType(stream, entry) == S_IFREG;
}

}  // namespace

DirectorySearch::DirectorySearch(const std::string& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>()), kind_(kind) {
  handle_->stream = opendir(directory.c_str());
}

DirectorySearch::DirectorySearch(const DirectoryHandle& directory, EntryKind kind)
    : handle_(std::make_unique<Handle>()), kind_(kind) {
  if (!directory.valid()) return;
  const int descriptor = openat(directory.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  handle_->stream = fdopendir(descriptor);
  if (handle_->stream == nullptr) close(descriptor);
}

DirectorySearch::~DirectorySearch() {
  if (handle_->stream != nullptr) closedir(handle_->stream);
}

bool DirectorySearch::Next(std::string_view& name) {
  if (handle_->stream == nullptr) return false;
  while (const dirent* entry = readdir(handle_->stream)) {
    if (Matches(handle_->stream, *entry, kind_)) {
      name = std::string_view(entry->d_name, std::strlen(entry->d_name));
      return true;
    }
  }
  return false;
}

std::uint64_t DirectorySearch::SizeHint() const {
  struct stat status;
  if (handle_->stream == nullptr || fstat(dirfd(handle_->stream), &status) != 0 ||
      !S_ISDIR(status.st_mode) || status.st_size < 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace tallyfix::platform
