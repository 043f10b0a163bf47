// Listing a directory's subdirectories (Folder mode) and ordinary files (File mode).
#ifndef TALLYFIX_ENGINE_ENTRY_LISTING_H_
#define TALLYFIX_ENGINE_ENTRY_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entry_list.h"
#include "engine/name_arena.h"

namespace tallyfix {

namespace platform {
class DirectoryHandle;
}  // namespace platform

// Clears target and adds every subdirectory of directory, hidden ones too,
// except "." and "..". A directory that cannot be searched gives none.
void GetSubDirectories(const std::string& directory, EntryList& target);
// The same in a directory held open.
void GetSubDirectories(const platform::DirectoryHandle& directory, EntryList& target);

// The ordinary files of directory (regular files and links to them), hidden
// ones left out, in the system's order. on_found, when given, runs after each
// file with the number found so far. A directory that cannot be searched
// gives none.
std::vector<std::string> GetFiles(const std::string& directory,
                                  const std::function<void(std::size_t)>& on_found = {});
// The same in a directory held open, into names, which is cleared first and
// keeps its buffers.
void GetFiles(const platform::DirectoryHandle& directory, NameArena& names,
              const std::function<void(std::size_t)>& on_found = {});

// The subdirectories of a directory held open that the system does not hide,
// in the system's order: those the directory list shows. A directory that
// cannot be searched gives none.
std::vector<std::string> GetShownSubDirectories(const platform::DirectoryHandle& directory);

// What one sweep of a directory found: the files of File mode, the
// subdirectories of Folder mode and of the directory list.
struct DirectorySweep {
  // As GetFiles gives them; shared, so that a list may keep them uncopied
  // (and copy them before changing them while they are shared).
  std::shared_ptr<NameArena> files;
  // Every subdirectory, hidden ones too, in the system's order, and whether
  // the system hides each.
  std::vector<std::string> subdirectories;
  std::vector<bool> hidden;

  // The subdirectories GetShownSubDirectories gives.
  std::vector<std::string> ShownSubdirectories() const;
};

// Reads directory once into a new sweep. on_found, when given, runs after
// each file with the files found so far. A directory that cannot be searched
// gives none.
DirectorySweep SweepDirectory(const platform::DirectoryHandle& directory,
                              const std::function<void(const NameArena&)>& on_found = {});

// Whether a file shows the executable icon: its extension, from the last full
// stop on, is ".exe", ".com", ".bat" or ".pif" in any case.
bool HasExecutableExtension(std::string_view name);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_ENTRY_LISTING_H_
