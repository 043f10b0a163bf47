// A case-insensitive, case-preserving FUSE volume mounted for one test, over
// a backing folder of its own.
#ifndef TALLYFIX_TESTS_SUPPORT_CASE_INSENSITIVE_VOLUME_H_
#define TALLYFIX_TESTS_SUPPORT_CASE_INSENSITIVE_VOLUME_H_

#include <signal.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace tallyfix {

// Runs a FUSE server in a child process over one temporary folder and shows it at another for the
// object's lifetime. A failed mount leaves mounted() false and reason() filled, so a test checks
// mounted() before it uses path(). The destructor detaches the mount, then ends and reaps the
// server.
class CaseInsensitiveVolume {
 public:
  CaseInsensitiveVolume() { Mount(); }
  CaseInsensitiveVolume(const CaseInsensitiveVolume&) = delete;
  CaseInsensitiveVolume& operator=(const CaseInsensitiveVolume&) = delete;
  ~CaseInsensitiveVolume() {
    if (server_ <= 0) return;
    // Detached before the TempDir members are destroyed, so their recursive removal does not go
    // through the mount.
    if (mounted_) umount2(mount_point_.path().c_str(), MNT_DETACH);
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

  bool mounted() const { return mounted_; }
  // Why the volume is not mounted, for the message of a skipped test.
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return mount_point_.path(); }
  std::string operator/(const std::string& name) const { return mount_point_ / name; }

 private:
  static constexpr long kFuseMagic = 0x65735546;

  void Mount() {
    const std::string program = TALLYFIX_CASE_INSENSITIVE_FS;
    if (program.empty()) {
      reason_ = "the case-insensitive test volume was not built (libfuse3-dev is missing)";
      return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      reason_ = "/dev/fuse is missing or not usable here: no case-insensitive test volume";
      return;
    }
    server_ = fork();
    if (server_ == 0) {
      // -f keeps the server in the foreground, so server_ stays the pid to signal and reap.
      execl(program.c_str(), program.c_str(), backing_.path().c_str(),
            mount_point_.path().c_str(), "-f", "-s", "-o", "default_permissions", nullptr);
      _exit(127);
    }
    // At most 500 polls 10 ms apart, about 5 seconds; a failed fork (-1) skips the loop.
    for (int waited = 0; server_ > 0 && waited < 500; ++waited) {
      struct statfs volume {};
      // statfs also succeeds on the bare folder before the mount, so the type decides.
      if (statfs(mount_point_.path().c_str(), &volume) == 0 && volume.f_type == kFuseMagic) {
        mounted_ = true;
        return;
      }
      if (waitpid(server_, nullptr, WNOHANG) == server_) {
        // The child is already reaped; 0 keeps the destructor from signalling a pid that may be
        // reused.
        server_ = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reason_ = "the case-insensitive test volume could not be mounted (FUSE not permitted here)";
  }

  TempDir backing_;
  TempDir mount_point_;
  pid_t server_ = 0;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_CASE_INSENSITIVE_VOLUME_H_
