// The renumber command over every regular file of a folder, all selected.
//   renumber_bench make FOLDER COUNT BYTES   COUNT files imgNNNNN.dat of BYTES
//                                            random bytes each
//   renumber_bench run FOLDER DELTA          copies into FOLDER/temp; prints ms
//   renumber_bench floor FOLDER DELTA        the same names and copies, each
//                                            written to a temporary name in the
//                                            kernel and renamed over the old
//                                            one, with nothing else; prints ms
//   renumber_bench check FOLDER DELTA        fails unless every file has its
//                                            renumbered copy, byte for byte
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "engine/entry_listing.h"
#include "engine/name_split.h"
#include "engine/renumber_command.h"
#include "tests/support/vector_entry_list.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Make(const std::string& folder, int count, long bytes) {
  if (mkdir(folder.c_str(), 0777) != 0) return 1;
  std::mt19937_64 random(42);
  std::string block(static_cast<std::size_t>(bytes), '\0');
  for (int i = 0; i < count; ++i) {
    // Each file differs, so a copy under a wrong name shows.
    for (std::size_t k = 0; k < block.size(); k += 4096) block[k] = static_cast<char>(random());
    if (!block.empty()) block[0] = static_cast<char>(i);
    char name[32];
    std::snprintf(name, sizeof name, "/img%05d.dat", i);
    std::ofstream(folder + name, std::ios::binary) << block;
  }
  return 0;
}

tallyfix::VectorEntryList AllSelected(const std::string& folder) {
  std::vector<tallyfix::VectorEntryList::Entry> selected;
  for (std::string& name : tallyfix::GetFiles(folder)) selected.push_back({std::move(name), true});
  return tallyfix::VectorEntryList(std::move(selected));
}

int Check(const std::string& folder, const char* delta) {
  const tallyfix::VectorEntryList entries = AllSelected(folder);
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string name = entries.Name(i);
    std::string copy = folder;
    copy.append("/temp/").append(tallyfix::RenumberName(name, delta));
    std::string source = folder;
    source.append("/").append(name);
    if (Contents(copy) != Contents(source)) {
      std::fprintf(stderr, "renumber_bench: %s is not a copy of %s\n", copy.c_str(), name.c_str());
      return 1;
    }
  }
  return entries.Count() > 0 ? 0 : 1;
}

// The least a copy that replaces its target whole can do.
bool CopyThenRename(int folder, const std::string& name, int temp, const std::string& target) {
  const int from = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string temporary = target + ".floor";
  const int to = openat(temp, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool copied = from >= 0 && to >= 0;
  for (ssize_t n = 1; copied && n > 0;) {
    n = copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    copied = n >= 0;
  }
  if (from >= 0) close(from);
  if (to >= 0) close(to);
  return copied && renameat(temp, temporary.c_str(), temp, target.c_str()) == 0;
}

int Floor(const std::string& folder, const char* delta) {
  const double start = tallyfix::bench::NowMs();
  const tallyfix::VectorEntryList entries = AllSelected(folder);
  const int shown = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  mkdirat(shown, "temp", 0777);
  const int temp = openat(shown, "temp", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < entries.Count(); ++i) {
    const std::string name = entries.Name(i);
    if (!CopyThenRename(shown, name, temp, tallyfix::RenumberName(name, delta))) return 1;
  }
  std::printf("%.3f\n", tallyfix::bench::NowMs() - start);
  close(temp);
  close(shown);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 5) return Make(argv[2], std::atoi(argv[3]), std::atol(argv[4]));
  if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
  if (mode == "floor" && argc == 4) return Floor(argv[2], argv[3]);
  if (mode == "run" && argc == 4) {
    const double start = tallyfix::bench::NowMs();
    const tallyfix::VectorEntryList entries = AllSelected(argv[2]);
    tallyfix::RenumberSelection(argv[2], entries, tallyfix::ListMode::kFile, argv[3]);
    std::printf("%.3f\n", tallyfix::bench::NowMs() - start);
    return 0;
  }
  std::fprintf(stderr,
               "usage: renumber_bench make FOLDER COUNT BYTES | run|check|floor FOLDER DELTA\n");
  return 2;
}
