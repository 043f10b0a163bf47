// Xvfb with openbox on it, started once for a test program, for the tests
// of real windows: the program under test runs in a child of the test (a
// death test), which finds the server through the environment.
#ifndef TALLYFIX_TESTS_SUPPORT_X_SERVER_H_
#define TALLYFIX_TESTS_SUPPORT_X_SERVER_H_

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace tallyfix {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// Set in the environment of the child programs that use the server.
constexpr const char* kDisplayMark = "TALLYFIX_TEST_X_DISPLAY";

// The output of a shell command, or nothing when it fails.
inline std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
    text.append(buffer, read);
  }
  return pclose(pipe) == 0 ? std::optional<std::string>(text) : std::nullopt;
}

inline bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Xvfb with openbox on it, started once for this test program.
class XServer {
 public:
  static XServer& Get() {
    static XServer server;
    return server;
  }
  const std::string& display() const { return display_; }
  // A tool that is missing, which install-deps installs; else empty.
  const std::string& missing() const { return missing_; }
  // Why the server or the window manager did not come up; else empty.
  const std::string& failure() const { return failure_; }

 private:
  XServer() {
    if (const char* display = std::getenv(kDisplayMark)) {
      display_ = display;
      return;
    }
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
      if (!Output(std::string("command -v ") + tool)) {
        missing_ = std::string(tool) + " is missing (scripts/install-deps installs it)";
        return;
      }
    }
    int fds[2];
    if (pipe(fds) != 0) {
      failure_ = "no pipe";
      return;
    }
    const std::string screen =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    // -noreset: when the last client leaves, a server that resets drops the
    // connections still being set up, and openbox is one while xprop polls.
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number, then a newline; it dies if the pipe is gone.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      failure_ = "Xvfb did not start";
      return;
    }
    display_ = ":" + number;
    manager_ = fork();
    if (manager_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      execlp("openbox", "openbox", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    // A loaded machine can take many seconds to bring openbox up: wait for as
    // long as it runs, up to a minute.
    bool ended = false;
    const bool managed = WaitFor(
        [this, &ended] {
          ended = waitpid(manager_, nullptr, WNOHANG) == manager_;
          if (ended) {
            manager_ = -1;
            return true;
          }
          const auto check =
              Output("xprop -display " + display_ + " -root _NET_SUPPORTING_WM_CHECK");
          return check && check->find("window id") != std::string::npos;
        },
        60000);
    if (ended) {
      failure_ = "openbox ended on " + display_;
    } else if (!managed) {
      failure_ = "openbox did not take " + display_ + " within a minute";
    }
  }
  ~XServer() {
    for (const pid_t pid : {manager_, server_}) {
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
  }

  std::string display_;
  std::string missing_;
  std::string failure_;
  pid_t server_ = -1;
  pid_t manager_ = -1;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_X_SERVER_H_
