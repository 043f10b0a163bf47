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
  static const std::string process = std::to_string(getpid());
  static std::atomic<unsigned> counter{0};
  return folder + "/.tallyfix-" + process + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
}

mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t old = umask(0);
    umask(old);
    return old;
  }();
  return mask;
}

bool IsSameFile(const std::string& path, const struct stat& file) {
  struct stat other {};
  return stat(path.c_str(), &other) == 0 && other.st_dev == file.st_dev &&
         other.st_ino == file.st_ino;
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
  if (kernel_copy) return true;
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
int OpenTemporary(const std::string& folder, mode_t mode, std::string& named) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  named = TemporaryName(folder);
  return open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
}

bool LinkUnnamed(int fd, const std::string& name) {
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives an unnamed temporary file a hidden name in folder.
bool NameTemporary(int fd, const std::string& folder, std::string& named) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    named = TemporaryName(folder);
    if (LinkUnnamed(fd, named)) return true;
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

  const std::string folder = FolderOf(target);
  const mode_t mode = source_stat.st_mode & 07777;
  std::string named;
  const Descriptor to(OpenTemporary(folder, mode, named));
  if (!to.valid()) return false;
  const timespec times[2] = {source_stat.st_atim, source_stat.st_mtim};
  bool done = CopyData(from.get(), to.get(), source_stat.st_size) &&
              ((mode & ~ProcessUmask()) == mode || fchmod(to.get(), mode) == 0) &&
              futimens(to.get(), times) == 0;
  if (done && named.empty()) {
    // The complete copy gets the target's name in one step when it is free.
    if (LinkUnnamed(to.get(), target)) return true;
    done = errno == EEXIST && !IsSameFile(target, source_stat) &&
           NameTemporary(to.get(), folder, named);
  } else if (done) {
    done = !IsSameFile(target, source_stat);
  }
  done = done && rename(named.c_str(), target.c_str()) == 0;
  if (!done && !named.empty()) unlink(named.c_str());
  return done;
}

}  // namespace tallyfix::platform
