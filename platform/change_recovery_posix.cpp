#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/change_record.h"
#include "platform/change_record_format.h"
#include "platform/no_replace_move_posix.h"
#include "platform/state_folder_posix.h"

namespace tallyfix::platform {
namespace {

// The names the folder lists, exactly as it stores them: on a volume that
// ignores case a look-up would find an entry under any of its spellings.
bool ListedNames(int folder, std::set<std::string>& names) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return false;
  DIR* stream = fdopendir(listing);
  if (stream == nullptr) {
    close(listing);
    return false;
  }
  while (const dirent* entry = readdir(stream)) names.emplace(entry->d_name);
  closedir(stream);
  return true;
}

// Puts one entry under its original name, or leaves it under its new one
// when the change had come that far; false when its names stay as a kill
// left them.
bool ResolveChange(int folder, const RecordedChange& change, const std::set<std::string>& names) {
  const auto has = [&](const std::string& name) { return names.count(name) > 0; };
  const std::string& original = change.original;
  const std::string& intermediate = change.intermediate;
  const std::string& target = change.target;
  if (has(intermediate)) {
    // A link made and its old name not yet taken away: one name goes.
    if (has(original)) {
      return AreOneEntry(folder, original, intermediate) &&
             unlinkat(folder, intermediate.c_str(), 0) == 0;
    }
    if (has(target) && AreOneEntry(folder, intermediate, target)) {
      return unlinkat(folder, intermediate.c_str(), 0) == 0;
    }
    return MoveOntoFreeName(folder, intermediate, original, nullptr) == 0;
  }
  // Linked to its new name, the old one not yet taken away: the change ends.
  if (has(original) && has(target) && AreOneEntry(folder, original, target)) {
    return unlinkat(folder, original.c_str(), 0) == 0;
  }
  return true;
}

// A record is resolved in its own folder only: the same device and inode,
// or on a FUSE volume, whose numbers may change from one mount to the next,
// a folder at the same path.
bool ResolveRecord(const RecordContents& record) {
  const int folder = open(record.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  struct stat identity {};
  std::set<std::string> names;
  bool resolved = fstat(folder, &identity) == 0 &&
                  ((identity.st_dev == record.device && identity.st_ino == record.inode) ||
                   IsFuseVolume(folder)) &&
                  ListedNames(folder, names);
  if (resolved) {
    for (const RecordedChange& change : record.changes) {
      resolved = ResolveChange(folder, change, names) && resolved;
    }
  }
  close(folder);
  return resolved;
}

bool ReadAll(int file, std::string& text) {
  char buffer[65536];
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) != 0;) {
    if (n < 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The record `name` of the state folder, when no running process holds it.
void ResolveLeftover(int state, const std::string& name) {
  const int file = openat(state, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return;
  if (flock(file, LOCK_EX | LOCK_NB) == 0) {
    std::string text;
    const bool unfinished =
        name.size() > kUnfinishedSuffix.size() &&
        std::string_view(name).substr(name.size() - kUnfinishedSuffix.size()) == kUnfinishedSuffix;
    // An unfinished record was never committed: no change was made under it.
    if (unfinished) {
      unlinkat(state, name.c_str(), 0);
    } else if (ReadAll(file, text)) {
      const std::optional<RecordContents> record = DecodeRecord(text);
      if (!record || ResolveRecord(*record)) unlinkat(state, name.c_str(), 0);
    }
  }
  close(file);
}

}  // namespace

void ResolveLeftoverChanges() {
  const std::string path = StateFolder(false);
  if (path.empty()) return;
  const int state = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (state < 0) return;
  std::set<std::string> records;
  if (ListedNames(state, records)) {
    for (const std::string& name : records) {
      if (name.rfind(kChangeRecordPrefix, 0) == 0) ResolveLeftover(state, name);
    }
  }
  close(state);
}

}  // namespace tallyfix::platform
