// Moving an entry to another name in its directory without replacing anything.
#ifndef TALLYFIX_PLATFORM_MOVE_ENTRY_H_
#define TALLYFIX_PLATFORM_MOVE_ENTRY_H_

#include <optional>
#include <string>

#include "platform/directory_handle.h"

namespace tallyfix::platform {

class ChangeRecord;

// What a move may ask of someone other than the file system: whether two
// names are one entry, and a point between the two steps of a case change.
// The program hands in this default, which asks the file system and does
// nothing between the steps; tests hand in their own to stand in for a file
// system that ignores case, or to act as another program would.
class MoveStandIn {
 public:
  virtual ~MoveStandIn() = default;

  // Whether `first` and `second` name one entry of folder; empty leaves the
  // answer to the file system.
  virtual std::optional<bool> IsSameEntry(const DirectoryHandle& /*folder*/,
                                          const std::string& /*first*/,
                                          const std::string& /*second*/) {
    return std::nullopt;
  }

  // Runs once the entry has its intermediate name.
  virtual void AfterFirstStep(const DirectoryHandle& /*folder*/,
                              const std::string& /*intermediate*/) {}
};

// Moves the entry (file or folder) `from` of folder to the name `to` there.
// An entry that already has the name `to` is never replaced: the move fails,
// unless that entry is `from` itself seen through a file system that ignores
// case, where the name then changes its case through the visible
// intermediate name "<from>.tallyfix-<pid>". Whether `to` is taken is asked
// of the volume once the entry has left its name: whatever answers to `to`
// then is another entry, and the entry gets its name back. Should both the
// second step and the way back fail, the entry keeps that intermediate name.
// Returns whether the entry now has the name `to`.
bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to);
bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               MoveStandIn& stand_in);
// As above, the record committed before the first of two steps (and an
// intermediate name it does not hold noted in it); a move the record cannot
// be written for is not made.
bool MoveEntry(const DirectoryHandle& folder, const std::string& from, const std::string& to,
               ChangeRecord& record);

// The same for two paths in one directory; relative paths are resolved
// against the current directory.
bool MoveEntry(const std::string& from, const std::string& to);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_MOVE_ENTRY_H_
