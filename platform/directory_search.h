// Searching a directory for its subdirectories or its ordinary files.
#ifndef TALLYFIX_PLATFORM_DIRECTORY_SEARCH_H_
#define TALLYFIX_PLATFORM_DIRECTORY_SEARCH_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tallyfix::platform {

class DirectoryHandle;

enum class EntryKind {
  // Every entry that is a directory after following links, hidden ones too,
  // except "." and "..".
  kDirectory,
  // kDirectory less those the system hides.
  kShownDirectory,
  // Regular files and links to them, those the system hides left out.
  kFile,
  // The kDirectory and the kFile entries in one sweep, told apart by Next.
  kDirectoryOrFile,
};

// An entry of a kDirectoryOrFile search.
struct FoundEntry {
  std::string_view name;
  bool directory = false;
  // Whether the system hides it; only a directory found can be.
  bool hidden = false;
};

class DirectorySearch {
 public:
  // Starts the search; a directory that cannot be searched yields nothing.
  DirectorySearch(const std::string& directory, EntryKind kind);
  // The same in a directory held open, wherever its path leads now.
  DirectorySearch(const DirectoryHandle& directory, EntryKind kind);
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // The next entry of the kind, in the system's order; the name stays valid
  // until the next call. False at the end.
  bool Next(std::string_view& name);
  // The same with what the entry is, for a kDirectoryOrFile search.
  bool Next(FoundEntry& entry);
  // How many searches this process has started that could read their
  // directory: each one sweeps it once.
  static std::uint64_t SearchesStarted();
  // The size the system reports for the directory itself, 0 when it reports
  // none: only a hint of how many entries there may be.
  std::uint64_t SizeHint() const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  EntryKind kind_;
};

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_DIRECTORY_SEARCH_H_
