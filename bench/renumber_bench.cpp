// Runs the renumber command over every regular file of a folder, all selected.
// Usage: renumber_bench FOLDER DELTA   (copies go to FOLDER/temp)
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/entry_listing.h"
#include "engine/renumber_command.h"
#include "tests/support/vector_entry_list.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER DELTA\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const auto start = std::chrono::steady_clock::now();
  std::vector<tallyfix::VectorEntryList::Entry> selected;
  for (std::string& name : tallyfix::GetFiles(folder)) selected.push_back({std::move(name), true});
  const tallyfix::VectorEntryList entries(std::move(selected));
  tallyfix::RenumberSelection(folder, entries, tallyfix::ListMode::kFile, argv[2]);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%d files in %.3f s\n", entries.Count(), elapsed.count());
  return 0;
}
