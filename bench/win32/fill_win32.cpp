// The Windows entry list's fill against the system: a folder of many files,
// a quarter of them with Japanese names, read into the real window's entry
// list (FileAllRead in File mode, then the list painted) beside a bare
// FindFirstFileA/FindNextFileA loop over the same folder in the same
// process. Paired rounds, the order alternating; prints the median of the
// per-round ratios and fails when it passes the goal.
// Usage: fill_win32 FOLDER [FILES] [ROUNDS]
//        fill_win32 --startup FOLDER
//   the program's start in FOLDER: prints the seconds from the process's
//   creation until its first display has filled the lists, the seconds of a
//   bare loop over FOLDER after it, and the rows the entry list holds.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/win32/common_controls.h"
#include "ui/win32/main_window.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/services.h"

namespace {

constexpr double kGoal = 2.0;

using Clock = std::chrono::steady_clock;

// A quarter of the names hold 写真 (Shift-JIS) where the code page has it.
std::string NameOf(int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", index);
  if (index % 4 == 0 && GetACP() == 932) return std::string("\x8E\xCA\x90\x5E") + digits + ".jpg";
  return std::string("file") + digits + ".txt";
}

void Fill(const std::string& folder, int files) {
  CreateDirectoryA(folder.c_str(), nullptr);
  for (int index = 0; index < files; ++index) {
    const std::string path = folder + "\\" + NameOf(index);
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

int BareLoop(const std::string& folder) {
  int count = 0;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double SecondsSinceCreation() {
  FILETIME creation{};
  FILETIME unused{};
  FILETIME now{};
  GetProcessTimes(GetCurrentProcess(), &creation, &unused, &unused, &unused);
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(now) - ticks(creation)) / 1e7;
}

int StartUp(const std::string& folder) {
  SetCurrentDirectoryA(folder.c_str());
  tallyfix::LoadCommonControls();
  const tallyfix::Services services = tallyfix::SystemServices();
  tallyfix::TForm1 form(services);
  tallyfix::TDalog1 dialog(form.Handle(), services.repeat_clock);
  form.SetNumberDialog(&dialog);
  form.Show(SW_SHOWNORMAL);
  UpdateWindow(form.FileListBox1->Handle());
  const double started = SecondsSinceCreation();
  const Clock::time_point start = Clock::now();
  BareLoop(folder);
  std::printf("%.4f %.4f %d\n", started, Seconds(Clock::now() - start), form.FileListBox1->Count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--startup") return StartUp(argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: fill_win32 FOLDER [FILES] [ROUNDS] | --startup FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int files = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
  if (BareLoop(folder) < files) Fill(folder, files);

  tallyfix::LoadCommonControls();
  SetCurrentDirectoryA(folder.c_str());
  const tallyfix::Services services = tallyfix::SystemServices();
  tallyfix::TForm1 form(services);
  tallyfix::TDalog1 dialog(form.Handle(), services.repeat_clock);
  form.SetNumberDialog(&dialog);
  form.Show(SW_SHOWNORMAL);

  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    double bare = 0;
    double window = 0;
    for (int half = 0; half < 2; ++half) {
      const Clock::time_point start = Clock::now();
      if ((half + round) % 2 == 0) {
        if (BareLoop(folder) < files) {
          std::fprintf(stderr, "fill_win32: %s holds fewer files than %d\n", folder.c_str(), files);
          return 2;
        }
        bare = Seconds(Clock::now() - start);
      } else {
        form.FileAllRead();
        UpdateWindow(form.FileListBox1->Handle());
        window = Seconds(Clock::now() - start);
      }
    }
    if (form.FileListBox1->Count() < files) {
      std::fprintf(stderr, "fill_win32: the list holds %d rows\n", form.FileListBox1->Count());
      return 2;
    }
    ratios.push_back(window / bare);
    std::printf("round %d: FindFirstFileA loop %.3f s, entry list %.3f s, ratio %.2f\n", round + 1,
                bare, window, window / bare);
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[ratios.size() / 2];
  std::printf("fill_win32: %d files, median ratio %.2f (goal %.1f)\n", files, median, kGoal);
  return median <= kGoal ? 0 : 1;
}
