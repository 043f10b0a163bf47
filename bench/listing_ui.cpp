// Times File-mode reads of one directory into the entry list (search, sort,
// model reset and the view's layout) and the peak memory they add, and with
// the same clock `ls -1` and `ls -1U` of that directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/current_directory.h"
#include "ui/file_list_box.h"

namespace {

long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Best(const std::vector<double>& milliseconds) {
  return *std::min_element(milliseconds.begin(), milliseconds.end());
}

// Wall time of one run of ls with the given option, its output discarded;
// negative when it cannot run.
double TimeLs(const char* option, const std::string& directory) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = "ls";
  std::vector<char*> arguments = {const_cast<char*>(program.c_str()), const_cast<char*>(option),
                                  const_cast<char*>(directory.c_str()), nullptr};
  QElapsedTimer timer;
  timer.start();
  pid_t child = 0;
  int status = 0;
  const bool ran = posix_spawnp(&child, "ls", &actions, nullptr, arguments.data(), environ) == 0 &&
                   waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
  const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  posix_spawn_file_actions_destroy(&actions);
  return ran ? elapsed : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY [READS]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string directory = argv[1];
  const int reads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  // The empty program: the list shown on the (empty) directory it starts in.
  tallyfix::TFileListBox list;
  list.resize(177, 153);
  list.show();
  QApplication::processEvents();
  const long empty_kib = PeakResidentKib();

  std::vector<double> milliseconds;
  try {
    list.SetDirectory(directory);
    QApplication::processEvents();
    for (int i = 0; i < reads; ++i) {
      QElapsedTimer timer;
      timer.start();
      list.ReadDirectory();
      QApplication::processEvents();
      milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  const long peak_kib = PeakResidentKib() - empty_kib;

  // The peers alternate with each other, after the reads, on the same warm cache.
  std::vector<double> ls_sorted;
  std::vector<double> ls_unsorted;
  for (int i = 0; i < reads; ++i) {
    ls_sorted.push_back(TimeLs("-1", directory));
    ls_unsorted.push_back(TimeLs("-1U", directory));
  }
  if (Best(ls_sorted) < 0 || Best(ls_unsorted) < 0) {
    std::fprintf(stderr, "ls did not run\n");
    return 1;
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("entries %d\n", list.Count());
  std::printf("read_ms_best %.1f\n", milliseconds.front());
  std::printf("read_ms_median %.1f\n", milliseconds[milliseconds.size() / 2]);
  std::printf("ls_1_ms_best %.1f\n", Best(ls_sorted));
  std::printf("ls_1U_ms_best %.1f\n", Best(ls_unsorted));
  std::printf("peak_kib_above_empty %ld\n", peak_kib);
  return 0;
}
