// ShownDirectory: where the lists stand. It enters a directory as the
// process's current directory, holds it open from then on, remembers the last
// directory entered on each drive, and reads what the lists show through the
// directory it holds.
#ifndef TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
#define TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/directory_handle.h"

namespace tallyfix {

class EntryList;
class NameArena;

namespace platform {
class DriveSource;
}  // namespace platform

class ShownDirectory {
 public:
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
  // Makes it the process's current directory again and reads its ordinary
  // files into names, in the system's order; on_found as for GetFiles.
  // Throws InOutError (not found) when it was removed.
  void ReadFiles(NameArena& names, const std::function<void(std::size_t)>& on_found) const;

 private:
  void Remember(const std::string& path);

  const platform::DriveSource& drives_;
  std::string path_;
  platform::DirectoryHandle handle_;
  // Directories entered, the latest last.
  std::vector<std::string> entered_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
