// Listing a directory's subdirectories (Folder mode) and ordinary files (File mode).
#ifndef TALLYFIX_ENGINE_ENTRY_LISTING_H_
#define TALLYFIX_ENGINE_ENTRY_LISTING_H_

#include <string>

#include "engine/entry_list.h"

namespace tallyfix {

// Clears target and adds every subdirectory of directory, hidden ones too,
// except "." and "..". A directory that cannot be searched gives none.
void GetSubDirectories(const std::string& directory, EntryList& target);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_ENTRY_LISTING_H_
