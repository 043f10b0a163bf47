// Upper-casing every other file of a directory through the program's own
// entry list (a fragmented selection), beside a plain renameat2 loop over the
// same names as the floor.
//   case_ui make DIR COUNT   creates DIR with COUNT empty lower-case files
//   case_ui tallyfix DIR     fills the entry list from DIR, selects every
//                            other entry, one range each, and runs the case
//                            command with its progress and stop checks; also
//                            times reading that selection against reading one
//                            range of as many entries
//   case_ui window DIR       starts the main window in DIR, selects every
//                            other entry and presses the upper-case button:
//                            the command with the refills of both lists
//   case_ui floor DIR        renameat2 per selected name, ASCII upper case,
//                            then one `ls -1U` of DIR
//   case_ui check DIR        fails unless exactly every other name (in list
//                            order) is upper case and the others are as made
// The timed modes print milliseconds: tallyfix "command fragmented one-range",
// window "command", floor "renames ls".
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/case_commands.h"
#include "engine/code_page.h"
#include "engine/shown_directory.h"
#include "platform/drives.h"
#include "ui/core/command_run_policy.h"
#include "ui/qt/command_run.h"
#include "ui/qt/file_list_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/window_first.h"

namespace {

using tallyfix::bench::NowMs;

std::string Lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The directory's names in list order (case-insensitive, then by bytes).
std::vector<std::string> ListOrder(const char* directory) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory);
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a);
    const std::string lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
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

int Check(const char* directory) {
  const std::vector<std::string> names = ListOrder(directory);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool upper = std::none_of(names[i].begin(), names[i].end(),
                                    [](char c) { return c >= 'a' && c <= 'z'; });
    const bool lower = names[i] == Lower(names[i]);
    if ((i % 2 == 0 && !upper) || (i % 2 == 1 && !lower)) {
      std::fprintf(stderr, "case_ui: %s is not as the command leaves it\n", names[i].c_str());
      return 1;
    }
  }
  return names.empty() ? 1 : 0;
}

int Floor(const char* directory) {
  const std::vector<std::string> names = ListOrder(directory);
  if (names.empty() || chdir(directory) != 0) return 1;
  const double start = NowMs();
  for (std::size_t i = 0; i < names.size(); i += 2) {
    std::string upper = names[i];
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    renameat2(AT_FDCWD, names[i].c_str(), AT_FDCWD, upper.c_str(), RENAME_NOREPLACE);
  }
  const double renames = NowMs() - start;
  const double listing = tallyfix::bench::TimeProgram({"ls", "-1U", "."});
  if (listing < 0) return 1;
  std::printf("%.3f %.3f\n", renames, listing);
  return 0;
}

// Every other row selected, one range each; or the same number of rows as one
// range.
QItemSelection Selection(const QAbstractItemModel& model, bool fragmented) {
  QItemSelection selection;
  const int rows = model.rowCount();
  if (!fragmented) {
    selection.select(model.index(0, 0), model.index((rows + 1) / 2 - 1, 0));
    return selection;
  }
  for (int row = 0; row < rows; row += 2) selection.select(model.index(row, 0), model.index(row, 0));
  return selection;
}

// Milliseconds to read the selection once, as a command does before its
// first entry.
double TimeSelectionRead(tallyfix::TFileListBox& list, bool fragmented) {
  list.selectionModel()->select(Selection(*list.model(), fragmented),
                                QItemSelectionModel::ClearAndSelect);
  const double start = NowMs();
  const std::size_t selected = list.SelectedIndices().size();
  const double elapsed = NowMs() - start;
  return selected == static_cast<std::size_t>(list.Count() + 1) / 2 ? elapsed : -1.0;
}

int Tallyfix(int argc, char** argv, const char* directory) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tallyfix::CodePage::System();
  tallyfix::ShownDirectory shown(tallyfix::platform::SystemDrives());
  tallyfix::TFileListBox list(shown);
  list.resize(177, 153);
  list.show();
  list.SetDirectory(directory);
  QApplication::processEvents();
  if (list.Count() == 0) return 1;
  // Best of three for the reads, which take little time each.
  double fragmented = 1e9;
  double one_range = 1e9;
  for (int i = 0; i < 3; ++i) {
    fragmented = std::min(fragmented, TimeSelectionRead(list, true));
    one_range = std::min(one_range, TimeSelectionRead(list, false));
  }
  list.selectionModel()->select(Selection(*list.model(), true),
                                QItemSelectionModel::ClearAndSelect);
  // A user's selection is painted before the button can be pressed.
  QApplication::processEvents();
  const double start = NowMs();
  {
    tallyfix::CommandRun run(&list);
    tallyfix::CommandRunPolicy policy(run, nullptr);
    tallyfix::ChangeCaseOfSelection(shown.Handle(), list, tallyfix::ListMode::kFile,
                                    tallyfix::CaseTarget::kUpper, policy);
  }
  const double command = NowMs() - start;
  if (fragmented < 0 || one_range < 0) return 1;
  std::printf("%.3f %.4f %.4f\n", command, fragmented, one_range);
  return 0;
}

int Window(int argc, char** argv, const char* directory) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (chdir(directory) != 0) return 1;
  tallyfix::TForm1 form(tallyfix::platform::SystemDrives(), nullptr);
  bool filled = false;
  form.show();
  tallyfix::RunWhenOnScreen(form, [&filled] { filled = true; });
  const double give_up = NowMs() + 30000;
  while (!filled && NowMs() < give_up) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  tallyfix::TFileListBox& list = *form.FileListBox1;
  if (!filled || list.Count() == 0) return 1;
  list.selectionModel()->select(Selection(*list.model(), true),
                                QItemSelectionModel::ClearAndSelect);
  QApplication::processEvents();
  const double start = NowMs();
  form.UpperBtn->click();
  const double command = NowMs() - start;
  std::printf("%.3f\n", command);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 4) return Make(argv[2], std::atoi(argv[3]));
  if (mode == "check" && argc == 3) return Check(argv[2]);
  if (mode == "floor" && argc == 3) return Floor(argv[2]);
  if (mode == "tallyfix" && argc == 3) return Tallyfix(argc, argv, argv[2]);
  if (mode == "window" && argc == 3) return Window(argc, argv, argv[2]);
  std::fprintf(stderr, "usage: case_ui make DIR COUNT | tallyfix|window|floor|check DIR\n");
  return 2;
}
