// Volumes made with the system's own drivers for one test: a FAT32 or exFAT
// image mounted through FUSE, as a USB stick is, a view of one folder
// mounted at another (a bind mount, or bindfs through FUSE), and a folder
// shared by an sshd of the test's own through sshfs. Each says why it could
// not be made, for the message of a skipped test.
#ifndef TALLYFIX_TESTS_SUPPORT_REAL_VOLUMES_H_
#define TALLYFIX_TESTS_SUPPORT_REAL_VOLUMES_H_

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tallyfix {

// Runs a program with its output thrown away; its standard output is kept
// in `output` when given.
inline bool RunProgram(std::vector<std::string> arguments, std::string* output = nullptr) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(output != nullptr ? pipe_ends[1] : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // A driver that stays in the background must not keep the pipe open.
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    close(null);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::_Exit(127);
  }
  close(pipe_ends[1]);
  char buffer[256];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    if (output != nullptr) output->append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

inline bool HasProgram(const std::string& name) {
  return RunProgram({"sh", "-c", "command -v " + name});
}

// Waits until path is the root of a FUSE mount.
inline bool AwaitFuse(const std::string& path) {
  constexpr long kFuseMagic = 0x65735546;
  for (int waited = 0; waited < 500; ++waited) {
    struct statfs volume {};
    if (statfs(path.c_str(), &volume) == 0 && volume.f_type == kFuseMagic) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ImageVolume {
 public:
  enum class Kind { kExfat, kFat32 };

  explicit ImageVolume(Kind kind) { Mount(kind); }
  ImageVolume(const ImageVolume&) = delete;
  ImageVolume& operator=(const ImageVolume&) = delete;
  ~ImageVolume() {
    if (mounted_) umount2(mount_point_.path().c_str(), 0);
    if (!loop_device_.empty()) RunProgram({"losetup", "-d", loop_device_});
  }

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return mount_point_.path(); }
  std::string operator/(const std::string& name) const { return mount_point_ / name; }

 private:
  void Mount(Kind kind) {
    const bool exfat = kind == Kind::kExfat;
    const std::string format = exfat ? "mkfs.exfat" : "mkfs.vfat";
    const std::string driver = exfat ? "mount.exfat-fuse" : "fusefat";
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
      reason_ = "needs root and /dev/fuse to mount a volume image";
      return;
    }
    for (const std::string& program : {format, driver, std::string("losetup")}) {
      if (!HasProgram(program)) {
        reason_ = program + " is missing (scripts/install-deps installs it)";
        return;
      }
    }
    const std::string image = image_folder_ / "volume.img";
    if (!RunProgram({"truncate", "-s", "64M", image}) ||
        !RunProgram(exfat ? std::vector<std::string>{format, image}
                          : std::vector<std::string>{format, "-F", "32", image})) {
      reason_ = "could not make the " + format + " image";
      return;
    }
    // exfat-fuse reads a block device; fusefat reads the image itself.
    std::string device = image;
    if (exfat) {
      if (!RunProgram({"losetup", "-f", "--show", image}, &loop_device_)) {
        loop_device_.clear();
        reason_ = "no loop device for the image";
        return;
      }
      while (!loop_device_.empty() && loop_device_.back() == '\n') loop_device_.pop_back();
      device = loop_device_;
    }
    const std::vector<std::string> mount =
        exfat ? std::vector<std::string>{driver, device, path()}
              : std::vector<std::string>{driver, "-o", "rw+", device, path()};
    mounted_ = RunProgram(mount) && AwaitFuse(path());
    if (!mounted_) reason_ = driver + " could not mount the image";
  }

  TempDir image_folder_;
  TempDir mount_point_;
  std::string loop_device_;
  bool mounted_ = false;
  std::string reason_;
};

// The folder `source` shown again at `target`, an empty folder.
class FolderView {
 public:
  // kBindfsResolvingLinks follows links itself, as sshfs -o follow_symlinks
  // and Samba shares do: a link to a folder shows through it as a folder.
  enum class Kind { kBindMount, kBindfs, kBindfsResolvingLinks };

  FolderView(Kind kind, const std::string& source, const std::string& target) : target_(target) {
    if (geteuid() != 0) {
      reason_ = "needs root to mount";
    } else if (kind == Kind::kBindMount) {
      mounted_ = mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
      if (!mounted_) reason_ = "bind mounts are not permitted here";
    } else if (access("/dev/fuse", R_OK | W_OK) != 0 || !HasProgram("bindfs")) {
      reason_ = "bindfs or /dev/fuse is missing (scripts/install-deps installs bindfs)";
    } else {
      mounted_ = (kind == Kind::kBindfs
                      ? RunProgram({"bindfs", source, target})
                      : RunProgram({"bindfs", "--resolve-symlinks", source, target})) &&
                 AwaitFuse(target);
      if (!mounted_) reason_ = "bindfs could not mount the folder";
    }
  }
  FolderView(const FolderView&) = delete;
  FolderView& operator=(const FolderView&) = delete;
  ~FolderView() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string target_;
  bool mounted_ = false;
  std::string reason_;
};

// A folder of this machine mounted through sshfs from an sshd the test starts
// on 127.0.0.1, on a free port, with keys made for it and a configuration of
// its own that lets root in by key only.
class SshfsVolume {
 public:
  SshfsVolume() { Mount(); }
  SshfsVolume(const SshfsVolume&) = delete;
  SshfsVolume& operator=(const SshfsVolume&) = delete;
  ~SshfsVolume() {
    if (mounted_) umount2(mount_point_.path().c_str(), MNT_DETACH);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return mount_point_.path(); }
  // The shared folder as the server sees it.
  const std::string& served() const { return served_.path(); }
  std::string operator/(const std::string& name) const { return mount_point_ / name; }

 private:
  static int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port = ntohs(address.sin_port);
    }
    if (probe >= 0) close(probe);
    return port;
  }

  void Mount() {
    const std::string sshd = "/usr/sbin/sshd";
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) {
      reason_ = "needs root and /dev/fuse for sshfs";
      return;
    }
    if (access(sshd.c_str(), X_OK) != 0 || !HasProgram("sshfs") || !HasProgram("ssh-keygen")) {
      reason_ = "sshd, sshfs or ssh-keygen is missing (scripts/install-deps installs them)";
      return;
    }
    const std::string host_key = keys_ / "host_key";
    const std::string user_key = keys_ / "user_key";
    if (!RunProgram({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", host_key}) ||
        !RunProgram({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", user_key})) {
      reason_ = "ssh-keygen could not make the keys";
      return;
    }
    std::filesystem::copy_file(user_key + ".pub", keys_ / "authorized_keys");
    const int port = FreePort();
    std::ofstream(keys_ / "sshd_config")
        << "ListenAddress 127.0.0.1:" << port << "\nHostKey " << host_key
        << "\nAuthorizedKeysFile " << (keys_ / "authorized_keys")
        << "\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
           "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
           "PidFile none\nSubsystem sftp internal-sftp\n";
    // The server's privilege separation wants its empty folder.
    mkdir("/run/sshd", 0755);
    server_ = fork();
    if (server_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(sshd.c_str(), sshd.c_str(), "-D", "-f", (keys_ / "sshd_config").c_str(), nullptr);
      std::_Exit(127);
    }
    // The server takes a moment to listen.
    for (int attempt = 0; attempt < 50 && !mounted_; ++attempt) {
      mounted_ = RunProgram({"sshfs", "-p", std::to_string(port), "-o",
                             "IdentityFile=" + user_key +
                                 ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                                 "BatchMode=yes",
                             "root@127.0.0.1:" + served_.path(), path()}) &&
                 AwaitFuse(path());
      if (!mounted_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!mounted_) reason_ = "sshfs could not mount the folder from the test's sshd";
  }

  TempDir keys_;
  TempDir served_;
  TempDir mount_point_;
  pid_t server_ = -1;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_TESTS_SUPPORT_REAL_VOLUMES_H_
