#include "engine/entry_listing.h"

#include <utility>

#include "platform/byte_text.h"
#include "platform/directory_search.h"

namespace tallyfix {
namespace {

// Every search of the engine: each name of one kind, in the system's order.
void ForEachName(const std::string& directory, platform::EntryKind kind,
                 const std::function<void(std::string_view)>& take) {
  platform::DirectorySearch search(directory, kind);
  std::string_view name;
  while (search.Next(name)) take(name);
}

std::vector<std::string> Search(const std::string& directory, platform::EntryKind kind,
                                const std::function<void(std::size_t)>& on_found = {}) {
  std::vector<std::string> names;
  ForEachName(directory, kind, [&](std::string_view name) {
    names.emplace_back(name);
    if (on_found) on_found(names.size());
  });
  return names;
}

}  // namespace

void GetSubDirectories(const std::string& directory, EntryList& target) {
  target.Clear();
  std::vector<std::string> names = Search(directory, platform::EntryKind::kDirectory);
  if (!names.empty()) target.AddMany(std::move(names));
}

std::vector<std::string> GetFiles(const std::string& directory,
                                  const std::function<void(std::size_t)>& on_found) {
  return Search(directory, platform::EntryKind::kFile, on_found);
}

void GetFiles(const std::string& directory, NameArena& names,
              const std::function<void(std::size_t)>& on_found) {
  names.Clear();
  ForEachName(directory, platform::EntryKind::kFile, [&](std::string_view name) {
    names.Add(name);
    if (on_found) on_found(names.Count());
  });
}

std::vector<std::string> GetShownSubDirectories(const std::string& directory) {
  return Search(directory, platform::EntryKind::kShownDirectory);
}

bool HasExecutableExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  if (extension.size() != 4) return false;
  std::string lower(extension);
  for (char& c : lower) c = AsciiLower(c);
  return lower == ".exe" || lower == ".com" || lower == ".bat" || lower == ".pif";
}

}  // namespace tallyfix
