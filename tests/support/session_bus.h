// A D-Bus session bus of the test program's own, started once for it, on
// which the accessibility bus (at-spi-bus-launcher) and its registry start
// when first asked for, as on a desktop. Children of the test find it
// through the environment.
#ifndef TALLYFIX_TESTS_SUPPORT_SESSION_BUS_H_
#define TALLYFIX_TESTS_SUPPORT_SESSION_BUS_H_

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tallyfix {

// Set in the environment of the child programs that use the bus.
constexpr const char* kSessionBusMark = "TALLYFIX_TEST_SESSION_BUS";

class SessionBus {
 public:
  static SessionBus& Get() {
    static SessionBus bus;
    return bus;
  }
  const std::string& address() const { return address_; }
  // A program that is missing, which install-deps installs; else empty.
  const std::string& missing() const { return missing_; }
  // Why the bus did not come up; else empty.
  const std::string& failure() const { return failure_; }

 private:
  SessionBus() {
    if (const char* address = std::getenv(kSessionBusMark)) {
      address_ = address;
      return;
    }
    for (const char* program : {"/usr/bin/dbus-daemon", "/usr/libexec/at-spi-bus-launcher",
                                "/usr/libexec/at-spi2-registryd"}) {
      if (access(program, X_OK) != 0) {
        missing_ = std::string(program) + " is missing (scripts/install-deps installs it)";
        return;
      }
    }
    // The accessibility bus keeps its socket in the runtime folder, else in
    // the home's cache: two test programs at once must not share it.
    char runtime[] = "/tmp/tallyfix-bus-XXXXXX";
    if (mkdtemp(runtime) == nullptr) {
      failure_ = "no runtime folder";
      return;
    }
    runtime_folder_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    int fds[2];
    if (pipe(fds) != 0) {
      failure_ = "no pipe";
      return;
    }
    daemon_ = fork();
    if (daemon_ == 0) {
      close(fds[0]);
      const std::string print = "--print-address=" + std::to_string(fds[1]);
      execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", print.c_str(),
            static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    close(fds[1]);
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') address_ += c;
    close(fds[0]);
    if (address_.empty()) failure_ = "dbus-daemon did not start";
  }
  // The accessibility bus and its registry end when they lose this bus.
  ~SessionBus() {
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
    std::error_code ignored;
    if (!runtime_folder_.empty()) std::filesystem::remove_all(runtime_folder_, ignored);
  }

  std::string address_;
  std::string missing_;
  std::string failure_;
  std::string runtime_folder_;
  pid_t daemon_ = -1;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_SESSION_BUS_H_
