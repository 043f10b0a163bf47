// The write-ahead record of one command's changes that take two steps, kept
// in the user's state folder so that a change cut short by a kill or a
// crash is finished or undone when the program next starts.
#ifndef TALLYFIX_PLATFORM_CHANGE_RECORD_H_
#define TALLYFIX_PLATFORM_CHANGE_RECORD_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

// One entry's change: its name now, the intermediate name it may pass
// through and the name it is to have.
struct RecordedChange {
  std::string original;
  std::string intermediate;
  std::string target;
};

class ChangeRecord {
 public:
  // The command's planned changes, each from its original name to its target;
  // asked for only when a record is first needed.
  using Plan = std::function<std::vector<RecordedChange>()>;

  // Nothing is written until a change needs two steps.
  ChangeRecord(const DirectoryHandle& folder, Plan plan);
  ChangeRecord(const ChangeRecord&) = delete;
  ChangeRecord& operator=(const ChangeRecord&) = delete;
  // Removes the record: every change it names is made or undone by then.
  ~ChangeRecord();

  // Writes and syncs the record of every planned change, once. False when it
  // cannot be written; the change that asked is then not made.
  bool Commit();

  // Adds an intermediate name the plan did not hold, synced before the entry
  // takes it. False when it cannot be written.
  bool NoteIntermediate(const RecordedChange& change);

 private:
  bool Append(const std::string& text);

  const DirectoryHandle& folder_;
  Plan plan_;
  std::vector<RecordedChange> planned_;
  std::string path_;
  bool committed_ = false;
  bool failed_ = false;
#ifdef _WIN32
  void* file_ = nullptr;
#else
  int file_ = -1;
#endif
};

// Finishes or undoes the changes of every record whose process no longer
// runs, by which of its names exist; a record whose folder cannot be found
// stays for a later start.
void ResolveLeftoverChanges();

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_CHANGE_RECORD_H_
