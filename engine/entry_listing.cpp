/*
 * Turns directory searches into lists of names. Each listing builds a platform::DirectorySearch
 * from a path or an open handle plus the kind of entry wanted, then drains it until Next returns
 * false, so names keep the order in which the search yields them. They end up in an EntryList, a
 * vector or a NameArena. SweepDirectory collects files and subdirectories in one pass, where the
 * other listings ask for a single kind. A progress callback runs after the name it reports has
 * been stored.
 */
#include "engine/entry_listing.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/byte_text.h"
#include "platform/directory_search.h"

namespace tallyfix {
namespace {

// Every search of the engine: each name of one kind, in the system's order.
void ForEachName(platform::DirectorySearch& search,
                 const std::function<void(std::string_view)>& take) {
  std::string_view name;
  while (search.Next(name)) take(name);
}

std::vector<std::string> Search(platform::DirectorySearch&& search,
                                const std::function<void(std::size_t)>& on_found = {}) {
  std::vector<std::string> names;
  ForEachName(search, [&](std::string_view name) {
    // Next hands out a view, so the vector takes its own copy, which outlives the search.
    names.emplace_back(name);
    if (on_found) on_found(names.size());
  });
  return names;
}

// Makes room for the names a directory of this size may hold. Room never
// written to costs no memory, so the guess leans high; a low one only lets the
// arena grow as it would have.
void MakeRoomFor(std::uint64_t directory_bytes, NameArena& names) {
  constexpr std::uint64_t kSmallestEntryBytes = 12;
  constexpr std::uint64_t kMostNames = std::uint64_t{4} << 20;
  constexpr std::size_t kNameBytes = 24;
  // The cap is applied in 64 bits, before the cast: at most 4194304 names, so the byte product
  // below stays at 100663296 or less and cannot overflow. A directory of 4096 bytes gives 341
  // names and 8184 bytes.
  const auto count = static_cast<std::size_t>(
      std::min(directory_bytes / kSmallestEntryBytes, kMostNames));
  // A size hint of 0 gives count 0 and reserves nothing, and an arena with enough room from an
  // earlier fill is left alone.
  if (count > names.Room()) names.Reserve(count, count * kNameBytes);
}

void AddSubDirectories(platform::DirectorySearch&& search, EntryList& target) {
  target.Clear();
  std::vector<std::string> names = Search(std::move(search));
  // The target is already empty here, so with no names there is nothing to hand over.
  if (!names.empty()) target.AddMany(std::move(names));
}

}  // namespace

void GetSubDirectories(const std::string& directory, EntryList& target) {
  AddSubDirectories({directory, platform::EntryKind::kDirectory}, target);
}

void GetSubDirectories(const platform::DirectoryHandle& directory, EntryList& target) {
  AddSubDirectories({directory, platform::EntryKind::kDirectory}, target);
}

std::vector<std::string> GetFiles(const std::string& directory,
                                  const std::function<void(std::size_t)>& on_found) {
  return Search({directory, platform::EntryKind::kFile}, on_found);
}

void GetFiles(const platform::DirectoryHandle& directory, NameArena& names,
              const std::function<void(std::size_t)>& on_found) {
  names.Clear();
  platform::DirectorySearch search(directory, platform::EntryKind::kFile);
  MakeRoomFor(search.SizeHint(), names);
  ForEachName(search, [&](std::string_view name) {
    names.Add(name);
    if (on_found) on_found(names.Count());
  });
}

std::vector<std::string> GetShownSubDirectories(const platform::DirectoryHandle& directory) {
  return Search({directory, platform::EntryKind::kShownDirectory});
}

std::vector<std::string> DirectorySweep::ShownSubdirectories() const {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < subdirectories.size(); ++i) {
    if (!hidden[i]) shown.push_back(subdirectories[i]);
  }
  return shown;
}

DirectorySweep SweepDirectory(const platform::DirectoryHandle& directory,
                              const std::function<void(const NameArena&)>& on_found) {
  DirectorySweep sweep;
  auto files = std::make_shared<NameArena>();
  platform::DirectorySearch search(directory, platform::EntryKind::kDirectoryOrFile);
  MakeRoomFor(search.SizeHint(), *files);
  platform::FoundEntry entry;
  while (search.Next(entry)) {
    if (entry.directory) {
      // Both vectors grow together, which keeps hidden[i] describing subdirectories[i];
      // ShownSubdirectories relies on that pairing.
      sweep.subdirectories.emplace_back(entry.name);
      sweep.hidden.push_back(entry.hidden);
      continue;
    }
    files->Add(entry.name);
    // Subdirectories have left through continue, so only files are reported.
    if (on_found) on_found(*files);
  }
  sweep.files = std::move(files);
  return sweep;
}

bool HasExecutableExtension(std::string_view name) {
  // The last full stop decides: "a.exe.txt" gives ".txt" and fails, "setup.EXE" gives ".EXE" and
  // matches once lowered. The size check spares longer extensions the copy.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  if (extension.size() != 4) return false;
  std::string lower(extension);
  for (char& c : lower) c = AsciiLower(c);
  return lower == ".exe" || lower == ".com" || lower == ".bat" || lower == ".pif";
}

}  // namespace tallyfix
