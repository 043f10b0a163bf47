// ShownDirectory: where the lists stand. It enters a directory as the
// process's current directory, holds it open from then on, remembers the last
// directory entered on each drive, and reads what the lists show through the
// directory it holds.
#ifndef TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
#define TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/entry_listing.h"
#include "platform/directory_handle.h"

namespace tallyfix {

class EntryList;
class NameArena;

namespace platform {
class DriveSource;
}  // namespace platform

class ShownDirectory {
 public:
  // One display of the lists: while one lives, the first listing sweeps the
  // directory and every other listing takes that sweep. Nested ones join
  // the outermost; the sweep is forgotten when the outermost ends, when
  // another directory is entered, and on Forget.
  class Display {
   public:
    explicit Display(const ShownDirectory& directory);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

   private:
    const ShownDirectory& directory_;
  };

  // On the process's current directory, with the drives of drives, which
  // must outlive it.
  explicit ShownDirectory(const platform::DriveSource& drives);
  ShownDirectory(const ShownDirectory&) = delete;
  ShownDirectory& operator=(const ShownDirectory&) = delete;

  // The full path as the system reported it when it was entered.
  const std::string& Path() const { return path_; }
  // The directory itself, held open since it was entered.
  const platform::DirectoryHandle& Handle() const { return handle_; }
  const platform::DriveSource& Drives() const { return drives_; }
  // The drive the path lies on.
  std::string Drive() const;

  // Enters path and takes the full path the system reports for it. Throws
  // InOutError when refused, staying where it was.
  void Enter(const std::string& path);
  // Enters the drive's current directory unless the path lies on that drive
  // already; whether it moved. Throws InOutError when refused.
  bool EnterDrive(const std::string& drive);
  // The directory last entered on the drive, else its root.
  std::string DriveCurrentDirectory(const std::string& drive) const;

  // The directory a level row of the tree opens: the root for 0.
  std::string LevelPath(int level) const;
  // The directory a subdirectory row of the tree opens.
  std::string SubdirectoryPath(const std::string& name) const;
  // The subdirectories the tree shows, in the system's order.
  std::vector<std::string> ShownSubdirectories() const;
  // Clears target and adds every subdirectory, hidden ones too.
  void ReadSubdirectories(EntryList& target) const;
  // Makes it the process's current directory again and gives the sweep
  // holding its ordinary files in the system's order: the display's, or a new
  // one, whose on_found runs after each file with the files so far. Throws
  // InOutError (not found) when it was removed.
  const DirectorySweep& ReadFiles(const std::function<void(const NameArena&)>& on_found) const;
  // The directory's entries may have changed (a command ran in it): the next
  // listing sweeps it again.
  void Forget() const;

 private:
  void Remember(const std::string& path);
  const DirectorySweep& Sweep(const std::function<void(const NameArena&)>& on_found = {}) const;

  const platform::DriveSource& drives_;
  std::string path_;
  platform::DirectoryHandle handle_;
  // Directories entered, the latest last.
  std::vector<std::string> entered_;
  // The sweep of the display now open; outside one, each listing sweeps anew.
  mutable std::optional<DirectorySweep> sweep_;
  mutable int displays_ = 0;
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
