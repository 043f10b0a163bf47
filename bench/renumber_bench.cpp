// Runs the renumber command over every regular file of a folder, all selected.
// Usage: renumber_bench FOLDER DELTA   (copies go to FOLDER/temp)
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/renumber_command.h"
#include "tests/support/vector_entry_list.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER DELTA\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const auto start = std::chrono::steady_clock::now();
  tallyfix::VectorEntryList entries;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_type == DT_REG && entry->d_name[0] != '.') entries.Add(entry->d_name);
    }
    closedir(dir);
  }
  std::vector<tallyfix::VectorEntryList::Entry> selected;
  for (const auto& name : entries.Names()) selected.push_back({name, true});
  tallyfix::RenumberSelection(folder, tallyfix::VectorEntryList(std::move(selected)),
                              tallyfix::ListMode::kFile, argv[2]);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%d files in %.3f s\n", entries.Count(), elapsed.count());
  return 0;
}
