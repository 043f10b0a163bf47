// File-mode reads of a directory into the entry list (search, sort, model
// reset and the view's layout, offscreen) beside `ls -1` and `ls -1U`.
//   listing_ui make DIR COUNT      creates COUNT empty files, a quarter with
//                                  Japanese names
//   listing_ui fill DIR            (run from an empty directory) times the
//                                  first fill of a fresh process, then a
//                                  refill, and the peak memory they add
//   listing_ui compare DIR ROUNDS [million]
//                                  per round, in turning order: a fresh
//                                  `fill`, `ls -1` (not with million),
//                                  `ls -1U`; judges the goals on the medians
//                                  of per-round ratios
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "ui/qt/file_list_box.h"

namespace {

using tallyfix::bench::Judge;
using tallyfix::bench::NowMs;
using tallyfix::bench::Ratios;
using tallyfix::bench::SpreadOf;

int Make(const std::string& directory, long count) {
  if (mkdir(directory.c_str(), 0777) != 0) return 1;
  char name[128];
  for (long i = 0; i < count; ++i) {
    // Names as a camera, an office and a music folder give them.
    switch (i % 8) {
      case 0: std::snprintf(name, sizeof name, "IMG_%05ld.JPG", i); break;
      case 1: std::snprintf(name, sizeof name, "report %ld.pdf", i); break;
      case 2: std::snprintf(name, sizeof name, "写真_%ld.png", i); break;
      case 3: std::snprintf(name, sizeof name, "Track%ld.mp3", i); break;
      case 4: std::snprintf(name, sizeof name, "DSC%05ld.jpg", i); break;
      case 5: std::snprintf(name, sizeof name, "Café %ld.doc", i); break;
      case 6: std::snprintf(name, sizeof name, "議事録 第%ld回.docx", i); break;
      default: std::snprintf(name, sizeof name, "notes-%ld.txt", i); break;
    }
    const std::string path = directory + "/" + name;
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd < 0) return 1;
    close(fd);
  }
  return 0;
}

int Fill(int argc, char** argv, const std::string& directory) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The empty program: the list shown on the empty directory it starts in.
  tallyfix::ShownDirectory shown(tallyfix::platform::SystemDrives());
  tallyfix::TFileListBox list(shown);
  list.resize(177, 153);
  list.show();
  // The program's window paints its captions before any fill, loading the
  // fonts the rows use; without them the first painted row would time that.
  QLabel captions(QStringLiteral("小→大文字 大→小文字 数値加減 ABC abc 0123"));
  captions.show();
  QApplication::processEvents();
  const long empty_kib = tallyfix::bench::PeakResidentKib();
  try {
    double start = NowMs();
    list.SetDirectory(directory);
    QApplication::processEvents();
    const double first_ms = NowMs() - start;
    start = NowMs();
    list.ReadDirectory();
    QApplication::processEvents();
    const double refill_ms = NowMs() - start;
    std::printf("%.3f %.3f %d %ld\n", first_ms, refill_ms, list.Count(),
                tallyfix::bench::PeakResidentKib() - empty_kib);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

struct FillFigures {
  double first_ms = -1;
  double refill_ms = -1;
  int entries = 0;
  long kib = 0;
};

// Runs `fill` in a fresh process started in empty_directory.
FillFigures RunFill(const std::string& directory, const std::string& empty_directory) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addchdir_np(&actions, empty_directory.c_str());
  std::string self = "/proc/self/exe";
  std::string mode = "fill";
  std::string target = directory;
  char* arguments[] = {self.data(), mode.data(), target.data(), nullptr};
  pid_t child = 0;
  const bool started =
      posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  FillFigures figures;
  FILE* output = fdopen(pipe_ends[0], "r");
  if (started && std::fscanf(output, "%lf %lf %d %ld", &figures.first_ms, &figures.refill_ms,
                             &figures.entries, &figures.kib) != 4) {
    figures.first_ms = -1;
  }
  std::fclose(output);
  int status = 0;
  if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    figures.first_ms = -1;
  }
  return figures;
}

int Compare(const std::string& directory, int rounds, bool million) {
  char empty_template[] = "/tmp/tallyfix-listing-empty-XXXXXX";
  const char* empty_directory = mkdtemp(empty_template);
  if (empty_directory == nullptr) return 1;
  std::vector<double> first;
  std::vector<double> refill;
  std::vector<double> ls_sorted;
  std::vector<double> ls_unsorted;
  std::vector<double> bytes_per_entry;
  int entries = 0;
  const bool ran = tallyfix::bench::RunRotatedRounds(
      rounds, {[&] {
                 const FillFigures figures = RunFill(directory, empty_directory);
                 first.push_back(figures.first_ms);
                 refill.push_back(figures.refill_ms);
                 entries = figures.entries;
                 bytes_per_entry.push_back(1024.0 * static_cast<double>(figures.kib) /
                                           std::max(1, figures.entries));
                 return figures.first_ms >= 0 && figures.entries > 0;
               },
               [&] {
                 // Not judged there, and a minute a round in some locales.
                 if (million) return true;
                 ls_sorted.push_back(tallyfix::bench::TimeProgram({"ls", "-1", directory}));
                 return ls_sorted.back() >= 0;
               },
               [&] {
                 ls_unsorted.push_back(tallyfix::bench::TimeProgram({"ls", "-1U", directory}));
                 return ls_unsorted.back() >= 0;
               }});
  rmdir(empty_directory);
  if (!ran) {
    std::fprintf(stderr, "listing: a run failed\n");
    return 1;
  }
  const auto ms = [](const std::vector<double>& values) { return SpreadOf(values); };
  std::printf("  %d entries listed; %d rounds; times in ms, median (spread)\n", entries, rounds);
  for (const auto& [label, values] :
       {std::pair<const char*, const std::vector<double>*>{"first fill (fresh process)", &first},
        {"refill", &refill},
        {"ls -1", &ls_sorted},
        {"ls -1U", &ls_unsorted}}) {
    if (values->empty()) continue;
    const auto spread = ms(*values);
    std::printf("  %-28s %9.1f  (%.1f-%.1f)\n", label, spread.median, spread.low, spread.high);
  }
  bool met = true;
  const double unsorted_limit = million ? 1.5 : 1.3;
  if (!million) {
    met &= Judge("first fill / ls -1", SpreadOf(Ratios(first, ls_sorted)), 0.15);
    met &= Judge("refill / ls -1", SpreadOf(Ratios(refill, ls_sorted)), 0.15);
  }
  met &= Judge("first fill / ls -1U", SpreadOf(Ratios(first, ls_unsorted)), unsorted_limit);
  met &= Judge("refill / ls -1U", SpreadOf(Ratios(refill, ls_unsorted)), unsorted_limit);
  met &= Judge("first fill / refill", SpreadOf(Ratios(first, refill)), 1.2);
  const auto bytes = SpreadOf(bytes_per_entry);
  const bool small = !million || bytes.median <= 128;
  std::printf("  %-46s %7.1f   (spread %.1f-%.1f)  goal %s  %s\n",
              "peak memory added, bytes per entry", bytes.median, bytes.low, bytes.high,
              million ? "<= 128" : "(judged at 1,000,000)", small ? "ok" : "MISSED");
  return met && small ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 4) return Make(argv[2], std::atol(argv[3]));
  if (mode == "fill" && argc == 3) return Fill(argc, argv, argv[2]);
  if (mode == "compare" && (argc == 4 || argc == 5)) {
    return Compare(argv[2], std::max(1, std::atoi(argv[3])),
                   argc == 5 && std::string(argv[4]) == "million");
  }
  std::fprintf(stderr, "usage: listing_ui make DIR COUNT | fill DIR | compare DIR ROUNDS [million]\n");
  return 2;
}
