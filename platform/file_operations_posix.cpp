#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/copy_access.h"
#include "platform/file_operations.h"
#include "platform/intermediate_names.h"
#include "platform/path_parts.h"
#include "platform/temporary_mark.h"

namespace tallyfix::platform {
namespace {

constexpr int kAttempts = 100;
constexpr std::size_t kBufferSize = 1 << 17;
constexpr off_t kBlockUnit = 512;  // the unit of st_blocks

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

// Set once a file without a name could not be given one (no /proc and no
// right to link by descriptor): from then on copies use named temporaries.
std::atomic<bool> unnamed_files_unusable{false};

bool WriteAll(int to, const char* data, std::size_t size, off_t offset) {
  for (std::size_t written = 0; written < size;) {
    const ssize_t n =
        pwrite(to, data + written, size - written, offset + static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Copies from position up to end through a buffer; stops early, with
// position short of end, when the source ends sooner.
bool CopyByReading(int from, int to, off_t& position, off_t end, std::vector<char>& buffer) {
  if (buffer.empty()) buffer.resize(kBufferSize);
  while (position < end) {
    const auto wanted = static_cast<std::size_t>(std::min<off_t>(end - position, kBufferSize));
    const ssize_t n = pread(from, buffer.data(), wanted, position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(n), position)) return false;
    position += n;
  }
  return true;
}

enum class KernelCopy { kDone, kRefused, kFailed };

// Copies from position up to end inside the kernel. kRefused, with position
// at the first byte not copied, where the kernel or the file system does
// not offer that.
KernelCopy CopyInKernel(int from, int to, off_t& position, off_t end) {
  while (position < end) {
    loff_t in = position;
    loff_t out = position;
    const ssize_t n =
        copy_file_range(from, &in, to, &out, static_cast<std::size_t>(end - position), 0);
    if (n > 0) {
      position += n;
    } else if (n == 0) {
      return KernelCopy::kDone;  // the source ends sooner
    } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
      return KernelCopy::kRefused;
    } else if (errno != EINTR) {
      return KernelCopy::kFailed;
    }
  }
  return KernelCopy::kDone;
}

// Copies the data regions of the source and leaves its holes as holes.
bool CopyData(int from, int to, const struct stat& source) {
  off_t size = source.st_size;
  // A file with fewer blocks than its size holds holes; only then is it
  // worth asking where its data lies.
  bool sparse = source.st_blocks < size / kBlockUnit;
  bool in_kernel = true;
  std::vector<char> buffer;
  off_t written_end = 0;
  for (off_t offset = 0; offset < size;) {
    off_t position = offset;
    off_t end = size;
    if (sparse) {
      position = lseek(from, offset, SEEK_DATA);
      if (position < 0 && errno == ENXIO) break;  // only a hole is left
      if (position < 0) {
        sparse = false;
        position = offset;
      } else {
        end = std::min(std::max(lseek(from, position, SEEK_HOLE), position), size);
        if (end == position) end = size;
      }
    }
    const off_t start = position;
    if (in_kernel) {
      const KernelCopy result = CopyInKernel(from, to, position, end);
      if (result == KernelCopy::kFailed) return false;
      in_kernel = result == KernelCopy::kDone;
    }
    if (!in_kernel && !CopyByReading(from, to, position, end, buffer)) return false;
    if (position > start) written_end = position;
    if (position < end) {
      size = position;  // the source shrank meanwhile
      break;
    }
    offset = end;
  }
  // A hole at the end has no data to write; the size makes it.
  return written_end == size || ftruncate(to, size) == 0;
}

bool IsSameFile(int folder, const std::string& name, const struct stat& file) {
  struct stat other {};
  return fstatat(folder, name.c_str(), &other, 0) == 0 && other.st_dev == file.st_dev &&
         other.st_ino == file.st_ino;
}

// Copies the data, then gives the copy its rights and times.
bool FinishCopy(int from, int to, const struct stat& source, const CopyAccess& access) {
  const timespec times[2] = {source.st_atim, source.st_mtim};
  return CopyData(from, to, source) && access.ApplyTo(to) && futimens(to, times) == 0;
}

// Gives a file without a name the name `name` in folder: 0, or the errno of
// the failure; ENOENT means no way to name such a file exists here.
int LinkUnnamed(int fd, int folder, const std::string& name) {
  // By descriptor first, which skips a lookup in /proc: newer kernels allow
  // it to the process that made the file, older ones only to privileged
  // processes. Their refusal (ENOENT) is remembered for the process.
  static std::atomic<bool> by_descriptor{true};
  if (by_descriptor.load(std::memory_order_relaxed)) {
    if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    if (errno == ENOENT) by_descriptor.store(false, std::memory_order_relaxed);
  }
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, proc_path.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Moves a finished named temporary, open as `file`, over the target and
// takes its mark off; removes it on failure.
bool ReplaceWithNamed(int file, int folder, const std::string& named, const std::string& target) {
  if (renameat(folder, named.c_str(), folder, target.c_str()) == 0) {
    UnmarkTemporary(file);
    return true;
  }
  unlinkat(folder, named.c_str(), 0);
  return false;
}

enum class Outcome { kCopied, kFailed, kNeedsName };

// Copies into a file without a name, which an interruption never leaves
// behind, and links it as the target; a target that exists is replaced
// through a named temporary, as a link cannot replace anything.
Outcome CopyThroughUnnamed(int from, const struct stat& source, const CopyAccess& access,
                           int folder, const std::string& target, bool target_exists, int unnamed) {
  const Descriptor to(unnamed);
  if (!FinishCopy(from, to.get(), source, access)) return Outcome::kFailed;
  if (!target_exists) {
    const int error = LinkUnnamed(to.get(), folder, target);
    if (error == 0) return Outcome::kCopied;
    if (error != EEXIST) return error == ENOENT ? Outcome::kNeedsName : Outcome::kFailed;
    if (IsSameFile(folder, target, source)) return Outcome::kFailed;
  }
  if (!MarkTemporary(to.get())) return Outcome::kFailed;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string named = CopyTemporaryName(target, attempt);
    const int error = LinkUnnamed(to.get(), folder, named);
    if (error == 0) {
      return ReplaceWithNamed(to.get(), folder, named, target) ? Outcome::kCopied
                                                               : Outcome::kFailed;
    }
    if (error != EEXIST) return error == ENOENT ? Outcome::kNeedsName : Outcome::kFailed;
  }
  return Outcome::kFailed;
}

bool CopyThroughNamed(int from, const struct stat& source, const CopyAccess& access, int folder,
                      const std::string& target) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string named = CopyTemporaryName(target, attempt);
    // Made blank: until its mark is on, that is what tells a leftover of
    // ours, empty, from a file of the user's. fusefat makes no file in that
    // mode; it keeps no marks either.
    constexpr int kCreate = O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    int made_fd = openat(folder, named.c_str(), kCreate, BlankTemporaryMode());
    if (made_fd < 0 && errno != EEXIST) {
      made_fd = openat(folder, named.c_str(), kCreate, access.mode());
    }
    const Descriptor to(made_fd);
    if (!to.valid()) {
      if (errno == EEXIST) continue;
      return false;
    }
    // Another run's sweep may take the blank file before the mark is on:
    // it holds the file's lock meanwhile, or the name is gone or another's
    // by now. Then this one writes under a fresh name.
    if (!MarkTemporary(to.get())) continue;
    struct stat made {};
    if (fstat(to.get(), &made) != 0) {
      unlinkat(folder, named.c_str(), 0);
      return false;
    }
    if (!IsSameFile(folder, named, made)) continue;
    if (FinishCopy(from, to.get(), source, access) && !IsSameFile(folder, target, source)) {
      return ReplaceWithNamed(to.get(), folder, named, target);
    }
    unlinkat(folder, named.c_str(), 0);
    return false;
  }
  return false;
}

}  // namespace

bool MakeDirectory(const DirectoryHandle& folder, const std::string& name) {
  return folder.valid() && mkdirat(folder.descriptor(), name.c_str(), 0777) == 0;
}

bool MakeDirectory(const std::string& path) {
  const PathParts parts = SplitPath(path);
  return MakeDirectory(DirectoryHandle::Open(parts.folder), parts.name);
}

bool CopyFileReplacing(const DirectoryHandle& source_folder, const std::string& source_name,
                       const DirectoryHandle& target_folder, const std::string& target_name) {
  if (!source_folder.valid() || !target_folder.valid()) return false;
  const Descriptor from(openat(source_folder.descriptor(), source_name.c_str(),
                               O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!from.valid()) return false;
  struct stat source {};
  if (fstat(from.get(), &source) != 0 || !S_ISREG(source.st_mode)) return false;
  const int folder = target_folder.descriptor();
  // A target that is the source itself is never written; one that exists
  // needs no attempt to link the copy as it.
  struct stat existing {};
  const bool target_exists = fstatat(folder, target_name.c_str(), &existing, 0) == 0;
  if (target_exists && existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
    return false;
  }
  const CopyAccess access(from.get(), source);

  if (!unnamed_files_unusable.load(std::memory_order_relaxed)) {
    const int unnamed = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, access.mode());
    if (unnamed >= 0) {
      const Outcome outcome = CopyThroughUnnamed(from.get(), source, access, folder, target_name,
                                                 target_exists, unnamed);
      if (outcome != Outcome::kNeedsName) return outcome == Outcome::kCopied;
      unnamed_files_unusable.store(true, std::memory_order_relaxed);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return false;
    }
  }
  return CopyThroughNamed(from.get(), source, access, folder, target_name);
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  const PathParts from = SplitPath(source);
  const PathParts to = SplitPath(target);
  return CopyFileReplacing(DirectoryHandle::Open(from.folder), from.name,
                           DirectoryHandle::Open(to.folder), to.name);
}

void RemoveStaleTemporaries(const DirectoryHandle& folder, const std::string& work_folder_name) {
  if (!folder.valid()) return;
  // Only the shown folder's own work folder: never through a link to a
  // folder elsewhere.
  const int fd = openat(folder.descriptor(), work_folder_name.c_str(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* stream = fdopendir(fd);
  if (stream == nullptr) {
    close(fd);
    return;
  }
  std::vector<std::string> temporaries;
  std::vector<std::string> probes;
  while (const dirent* entry = readdir(stream)) {
    if (IsCopyTemporaryName(entry->d_name)) temporaries.emplace_back(entry->d_name);
    if (IsProbeName(entry->d_name)) probes.emplace_back(entry->d_name);
  }
  for (const std::string& name : temporaries) RemoveIfDeadTemporary(fd, name.c_str());
  // A probe is an empty folder of ours without any rights; a folder of the
  // user's, or Folder mode's copy of one, has some.
  for (const std::string& name : probes) {
    struct stat probe {};
    if (fstatat(fd, name.c_str(), &probe, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(probe.st_mode) &&
        probe.st_uid == geteuid() && (probe.st_mode & 0777) == 0) {
      unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
  }
  closedir(stream);
}

}  // namespace tallyfix::platform
