// What the benchmark programs share: running a peer tool under one clock,
// paired rounds summed up as the median of per-round ratios with their
// spread, peak memory, and judging a goal.
#ifndef TALLYFIX_BENCH_BENCH_SUPPORT_H_
#define TALLYFIX_BENCH_BENCH_SUPPORT_H_

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tallyfix::bench {

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Wall time in ms of one run of a program (searched on PATH) in directory,
// its output discarded; negative when it fails.
inline double TimeProgram(const std::vector<std::string>& command,
                          const std::string& directory = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  const double start = NowMs();
  pid_t child = 0;
  int status = 0;
  const bool ran =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0 &&
      waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const double elapsed = NowMs() - start;
  posix_spawn_file_actions_destroy(&actions);
  return ran ? elapsed : -1.0;
}

// Runs every step once a round, each round starting one step later, so no
// step always follows the same one; stops at the first step that fails.
// True when all ran.
inline bool RunRotatedRounds(int rounds, const std::vector<std::function<bool()>>& steps) {
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t step = 0; step < steps.size(); ++step) {
      if (!steps[(static_cast<std::size_t>(round) + step) % steps.size()]()) return false;
    }
  }
  return true;
}

inline long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Spread {
  double median = 0;
  double low = 0;
  double high = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

// The per-round ratios a[i] / b[i].
inline std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return ratios;
}

// Prints one goal's line and tells whether it was met; at_most says whether
// the median must stay at or below the limit (else at or above it).
inline bool Judge(const char* what, const Spread& ratio, double limit, bool at_most = true) {
  const bool met = at_most ? ratio.median <= limit : ratio.median >= limit;
  std::printf("  %-46s %7.3fx  (spread %.3f-%.3f)  goal %s %.2fx  %s\n", what, ratio.median,
              ratio.low, ratio.high, at_most ? "<=" : ">=", limit, met ? "ok" : "MISSED");
  return met;
}

}  // namespace tallyfix::bench

#endif  // TALLYFIX_BENCH_BENCH_SUPPORT_H_
