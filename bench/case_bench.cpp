// Upper-casing every file of a directory: Tallyfix's case command, and a
// plain loop of renameat2 over the same names as the floor.
//   case_bench make DIR COUNT   creates DIR with COUNT empty lower-case files
//   case_bench tallyfix DIR     ChangeCaseOfSelection with every file selected
//   case_bench floor DIR        renameat2 per name, mapped to ASCII upper case
//   case_bench check DIR        fails unless every name is in upper case
// The timed modes print the seconds of the renaming alone: wall-clock time,
// then the processor time (user and system) it took.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/case_commands.h"
#include "engine/code_page.h"
#include "engine/entry_list.h"
#include "tests/support/vector_entry_list.h"

namespace {

// The directory's names in sorted order, as the entry list holds them.
std::vector<std::string> SortedNames(const char* directory) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory);
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  std::sort(names.begin(), names.end());
  return names;
}

int Make(const char* directory, int count) {
  if (mkdir(directory, 0777) != 0) return 1;
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/photo-%05d-summer.jpg", directory, i);
    const int fd = open(name, O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd < 0) return 1;
    close(fd);
  }
  return 0;
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Rename>
int Timed(Rename rename) {
  const double processor_start = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  rename();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %.6f\n", elapsed.count(), ProcessorSeconds() - processor_start);
  return 0;
}

int Check(const char* directory) {
  const std::vector<std::string> names = SortedNames(directory);
  for (const std::string& name : names) {
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      std::fprintf(stderr, "case_bench: not upper case: %s\n", name.c_str());
      return 1;
    }
  }
  return names.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool known = (mode == "make" && argc == 4) ||
                     ((mode == "tallyfix" || mode == "floor" || mode == "check") && argc == 3);
  if (!known) {
    std::fprintf(stderr, "usage: case_bench make DIR COUNT | tallyfix|floor|check DIR\n");
    return 2;
  }
  const char* directory = argv[2];
  if (mode == "make") return Make(directory, std::atoi(argv[3]));
  if (mode == "check") return Check(directory);
  const std::vector<std::string> names = SortedNames(directory);
  if (names.empty() || chdir(directory) != 0) return 1;
  if (mode == "tallyfix") {
    // The program reads its code page once at start-up, not during a command.
    tallyfix::CodePage::System();
    std::vector<tallyfix::VectorEntryList::Entry> selected;
    selected.reserve(names.size());
    for (const std::string& name : names) selected.push_back({name, true});
    const tallyfix::VectorEntryList list(std::move(selected));
    return Timed([&] {
      tallyfix::ChangeCaseOfSelection(list, tallyfix::ListMode::kFile,
                                      tallyfix::CaseTarget::kUpper);
    });
  }
  return Timed([&] {
    for (const std::string& name : names) {
      std::string upper = name;
      for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, upper.c_str(), RENAME_NOREPLACE);
    }
  });
}
