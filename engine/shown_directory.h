// ShownDirectory: the directory a list stands on, entered through the one
// place that sets the process's current directory, and the rows the lists
// show for it.
#ifndef TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
#define TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/name_arena.h"

namespace tallyfix {

class ShownDirectory {
 public:
  // On the process's current directory.
  ShownDirectory();

  // The full path as the system reported it when it was entered.
  const std::string& Path() const { return path_; }
  // The drive the path lies on.
  std::string Drive() const;

  // Enters path and takes the full path the system reports for it. Throws
  // InOutError when refused, staying where it was.
  void Enter(const std::string& path);
  // Enters the drive's current directory unless the path lies on that drive
  // already; whether it moved. Throws InOutError when refused.
  bool EnterDrive(const std::string& drive);

  // The directory a level row of the tree opens: the root for 0.
  std::string LevelPath(int level) const;
  // The directory a subdirectory row of the tree opens.
  std::string SubdirectoryPath(const std::string& name) const;
  // The subdirectories the tree shows, in the system's order.
  std::vector<std::string> ShownSubdirectories() const;
  // Enters the path again and reads its ordinary files into names, in the
  // system's order; on_found as for GetFiles. Throws InOutError when refused.
  void ReadFiles(NameArena& names, const std::function<void(std::size_t)>& on_found) const;

 private:
  // Makes the path the process's current directory again, as every reading
  // of the files does first. Throws InOutError when refused.
  void EnterAgain() const;

  std::string path_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_SHOWN_DIRECTORY_H_
