#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file_operations.h"

namespace tallyfix::platform {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "/.tallyfix-" + std::to_string(getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool CopyData(int from, int to, off_t size) {
  off_t copied = 0;
  bool kernel_copy = true;
  while (kernel_copy && copied < size) {
    const ssize_t n = copy_file_range(from, nullptr, to, nullptr,
                                      static_cast<std::size_t>(size - copied), 0);
    if (n > 0) {
      copied += n;
    } else if (n == 0) {
      break;  // the file shrank meanwhile
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
      kernel_copy = false;
    } else {
      return false;
    }
  }
  if (kernel_copy) {
    // Whatever grew after fstat still follows, as a plain copy would take it.
    char probe;
    if (pread(from, &probe, 1, copied) <= 0) return true;
  }
  if (lseek(from, copied, SEEK_SET) < 0 || lseek(to, copied, SEEK_SET) < 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = write(to, buffer + written, static_cast<std::size_t>(n - written));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      written += w;
    }
  }
}

// An unnamed file in folder when the file system offers one (nothing is left
// behind if the copy is interrupted), else a hidden named one.
int OpenTemporary(const std::string& folder, std::string& named) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  named = TemporaryName(folder);
  return open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives an unnamed temporary file a hidden name in folder.
bool NameTemporary(int fd, const std::string& folder, std::string& named) {
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    named = TemporaryName(folder);
    if (linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) break;
  }
  named.clear();
  return false;
}

}  // namespace

bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  const Descriptor from(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!from.valid()) return false;
  struct stat source_stat {};
  if (fstat(from.get(), &source_stat) != 0 || !S_ISREG(source_stat.st_mode)) return false;
  struct stat target_stat {};
  if (stat(target.c_str(), &target_stat) == 0 && target_stat.st_dev == source_stat.st_dev &&
      target_stat.st_ino == source_stat.st_ino) {
    return false;
  }

  const std::string folder = FolderOf(target);
  std::string named;
  const Descriptor to(OpenTemporary(folder, named));
  if (!to.valid()) return false;
  const timespec times[2] = {source_stat.st_atim, source_stat.st_mtim};
  bool done = CopyData(from.get(), to.get(), source_stat.st_size) &&
              fchmod(to.get(), source_stat.st_mode & 07777) == 0 &&
              futimens(to.get(), times) == 0;
  if (done && named.empty()) done = NameTemporary(to.get(), folder, named);
  done = done && rename(named.c_str(), target.c_str()) == 0;
  if (!done && !named.empty()) unlink(named.c_str());
  return done;
}

}  // namespace tallyfix::platform
