/*
 * Keeps the record as a file in the state folder, open and locked from Commit until the object
 * ends. Commit builds it under an unfinished name and then renames it; NoteIntermediate commits
 * first when needed and appends a line; the destructor removes the file. The flags committed_ and
 * failed_ make the first outcome of Commit final.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/change_record.h"
#include "platform/change_record_format.h"
#include "platform/intermediate_names.h"
#include "platform/process.h"
#include "platform/state_folder_posix.h"

namespace tallyfix::platform {
namespace {

// A write may take only part of the bytes or be interrupted by a signal, so each round goes on
// from done; a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int file, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(file, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The path the folder was opened by, as the system sees it now.
std::string FolderPath(int folder) {
  std::string path(4096, '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(folder);
  const ssize_t size = readlink(link.c_str(), path.data(), path.size());
  // A link text that fills the buffer may have been cut, since readlink does not report that, so
  // it gives an empty path.
  if (size <= 0 || static_cast<std::size_t>(size) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(size));
  return path;
}

std::string NewRecordName() {
  static std::atomic<int> next{0};
  return std::string(kChangeRecordPrefix) + std::to_string(CurrentProcessId()) + "-" +
         std::to_string(next++);
}

}  // namespace

ChangeRecord::ChangeRecord(const DirectoryHandle& folder, Plan plan)
    : folder_(folder), plan_(std::move(plan)) {}

ChangeRecord::~ChangeRecord() {
  // Unlinked before the close that gives up the lock, so the name is gone by the time the lock is
  // free.
  if (!path_.empty()) unlink(path_.c_str());
  if (file_ >= 0) close(file_);
}

// Written under a name of its own, locked for as long as this process runs,
// synced and only then given the name a later start looks for: a record found
// there is always whole, and its lock tells whether its process still runs.
bool ChangeRecord::Commit() {
  if (committed_ || failed_) return committed_;
  // Set ahead of the work so that each early return leaves the record failed; only the last step
  // clears it.
  failed_ = true;
  const std::string state = StateFolder(true);
  const std::string folder_path = FolderPath(folder_.descriptor());
  struct stat identity {};
  if (state.empty() || folder_path.empty() || fstat(folder_.descriptor(), &identity) != 0) {
    return false;
  }
  const std::string path = state + "/" + NewRecordName();
  const std::string unfinished = path + std::string(kUnfinishedSuffix);
  file_ = open(unfinished.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (file_ < 0) return false;
  std::string text = EncodeRecordHead(folder_path, identity.st_dev, identity.st_ino);
  for (RecordedChange& change : plan_()) {
    if (change.intermediate.empty()) change.intermediate = CaseIntermediateName(change.original, 0);
    text += EncodeRecordedChange(change);
  }
  if (flock(file_, LOCK_EX) != 0 || !WriteAll(file_, text) || fsync(file_) != 0 ||
      rename(unfinished.c_str(), path.c_str()) != 0) {
    unlink(unfinished.c_str());
    return false;
  }
  // Syncing the file does not cover its name: the rename is sure to outlast a crash only when the
  // folder is synced too.
  const int state_folder = open(state.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = state_folder >= 0 && fsync(state_folder) == 0;
  if (state_folder >= 0) close(state_folder);
  // Set before the result of the sync is looked at, so the destructor removes the renamed file
  // even when Commit reports failure.
  path_ = path;
  if (!synced) return false;
  committed_ = true;
  failed_ = false;
  return true;
}

// Append needs the file that Commit opens. When read back, the appended line replaces the planned
// one for the same original name.
bool ChangeRecord::NoteIntermediate(const RecordedChange& change) {
  return Commit() && Append(EncodeRecordedChange(change));
}

bool ChangeRecord::Append(const std::string& text) {
  return WriteAll(file_, text) && fsync(file_) == 0;
}

}  // namespace tallyfix::platform
