#include "engine/entry_listing.h"

#include <utility>

#include "platform/directory_search.h"

namespace tallyfix {

void GetSubDirectories(const std::string& directory, EntryList& target) {
  target.Clear();
  platform::DirectorySearch search(directory, platform::EntryKind::kDirectory);
  std::vector<std::string> names;
  std::string_view name;
  while (search.Next(name)) names.emplace_back(name);
  if (!names.empty()) target.AddMany(std::move(names));
}

std::vector<std::string> GetFiles(const std::string& directory,
                                  const std::function<void(std::size_t)>& on_found) {
  platform::DirectorySearch search(directory, platform::EntryKind::kFile);
  std::vector<std::string> names;
  std::string_view name;
  while (search.Next(name)) {
    names.emplace_back(name);
    if (on_found) on_found(names.size());
  }
  return names;
}

void GetFiles(const std::string& directory, NameArena& names,
              const std::function<void(std::size_t)>& on_found) {
  names.Clear();
  platform::DirectorySearch search(directory, platform::EntryKind::kFile);
  std::string_view name;
  while (search.Next(name)) {
    names.Add(name);
    if (on_found) on_found(names.Count());
  }
}

bool HasExecutableExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot);
  if (extension.size() != 4) return false;
  std::string lower(extension);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == ".exe" || lower == ".com" || lower == ".bat" || lower == ".pif";
}

}  // namespace tallyfix
