// Start-up until the entry list is filled: a fresh process, started in a
// folder, runs the program's own start (application, Form1, Dalog1, the
// first display of the lists) and says when the list holds the folder's
// files; beside `ls -1U` of the folder.
//   startup_ui window              (run in the folder) the program's start;
//                                  writes the number of entries listed once
//                                  the first display is done
//   startup_ui compare EMPTY FULL ROUNDS LIMIT
//                                  per round, in turning order: a start in
//                                  EMPTY, one in FULL, `ls -1U FULL`; judges
//                                  (full - empty) / ls -1U on the median of
//                                  per-round ratios
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "platform/drives.h"
#include "ui/qt/file_list_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"
#include "ui/qt/window_first.h"

namespace {

using tallyfix::bench::Judge;
using tallyfix::bench::NowMs;
using tallyfix::bench::Ratios;
using tallyfix::bench::SpreadOf;

// As the program starts; the step held last runs when the first display of
// the lists is done.
int Window(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallyfix"));
  tallyfix::TForm1 form1(tallyfix::platform::SystemDrives(), nullptr);
  tallyfix::TDalog1 dalog1(&form1);
  form1.SetNumberDialog(&dalog1);
  form1.showNormal();
  tallyfix::RunWhenOnScreen(form1, [&form1] {
    std::printf("%d\n", form1.FileListBox1->Count());
    std::fflush(stdout);
    QApplication::exit(0);
  });
  return QApplication::exec();
}

// Milliseconds from spawning a start in directory until its list is filled;
// negative when it fails. entries gets what the list held.
double TimeStart(const std::string& directory, int& entries) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::string self = "/proc/self/exe";
  std::string mode = "window";
  char* arguments[] = {self.data(), mode.data(), nullptr};
  const double start = NowMs();
  pid_t child = 0;
  const bool started =
      posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  FILE* output = fdopen(pipe_ends[0], "r");
  const bool filled = started && std::fscanf(output, "%d", &entries) == 1;
  const double elapsed = NowMs() - start;
  std::fclose(output);
  int status = 0;
  const bool ended = started && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
  return filled && ended ? elapsed : -1;
}

int Compare(const std::string& empty, const std::string& full, int rounds, double limit) {
  std::vector<double> empty_ms;
  std::vector<double> full_ms;
  std::vector<double> ls_ms;
  int entries = 0;
  const bool ran = tallyfix::bench::RunRotatedRounds(
      rounds, {[&] {
                 int none = -1;
                 empty_ms.push_back(TimeStart(empty, none));
                 return empty_ms.back() >= 0 && none == 0;
               },
               [&] {
                 full_ms.push_back(TimeStart(full, entries));
                 return full_ms.back() >= 0 && entries > 0;
               },
               [&] {
                 ls_ms.push_back(tallyfix::bench::TimeProgram({"ls", "-1U", full}));
                 return ls_ms.back() >= 0;
               }});
  if (!ran) {
    std::fprintf(stderr, "startup: a run failed\n");
    return 1;
  }
  std::vector<double> fill_ms;
  for (std::size_t i = 0; i < full_ms.size(); ++i) fill_ms.push_back(full_ms[i] - empty_ms[i]);
  std::printf("  %d entries; %d rounds; times in ms, median (spread)\n", entries, rounds);
  for (const auto& [label, values] :
       {std::pair<const char*, const std::vector<double>*>{"start, empty folder", &empty_ms},
        {"start, full folder", &full_ms},
        {"full - empty", &fill_ms},
        {"ls -1U", &ls_ms}}) {
    const auto spread = SpreadOf(*values);
    std::printf("  %-28s %9.1f  (%.1f-%.1f)\n", label, spread.median, spread.low, spread.high);
  }
  return Judge("start (full - empty) / ls -1U", SpreadOf(Ratios(fill_ms, ls_ms)), limit) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "window" && argc == 2) return Window(argc, argv);
  if (mode == "compare" && argc == 6) {
    return Compare(argv[2], argv[3], std::max(1, std::atoi(argv[4])), std::atof(argv[5]));
  }
  std::fprintf(stderr, "usage: startup_ui window | compare EMPTY FULL ROUNDS LIMIT\n");
  return 2;
}
