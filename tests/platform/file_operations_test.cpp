#include "platform/file_operations.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/code_set.h"
#include "platform/intermediate_names.h"
#include "platform/temporary_mark.h"
#include "support/case_insensitive_volume.h"
#include "support/seccomp_refusal.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {
namespace {

using Names = std::set<std::string>;

class FileOperationsTest : public testing::Test {
 protected:
  TempDir dir_;
};

// Data that differs at every offset, longer than one read buffer of the copy.
std::string PatternData(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7919 % 251);
  return data;
}

// The whole content of a file, read in large steps.
std::string Contents(const std::string& path) {
  std::string data;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  char buffer[1 << 16];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    data.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return data;
}

struct stat StatOf(const std::string& path) {
  struct stat result {};
  EXPECT_EQ(lstat(path.c_str(), &result), 0) << path;
  return result;
}

// Runs body in a child process and reports its exit code; 77 means the
// child could not set up what it needed.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) std::_Exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A process id that belonged to a process now gone.
pid_t GoneProcessId() {
  const pid_t child = fork();
  if (child == 0) std::_Exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FileOperationsTest, MakeDirectoryReportsWhetherItCreated) {
  EXPECT_TRUE(MakeDirectory(dir_ / "temp"));
  EXPECT_FALSE(MakeDirectory(dir_ / "temp"));
  EXPECT_FALSE(MakeDirectory(dir_ / "missing/temp"));
}

TEST_F(FileOperationsTest, CopyKeepsDataModeAndModificationTime) {
  const std::string data = PatternData(3 * 1024 * 1024 + 17);
  dir_.Write("src", data);
  ASSERT_EQ(chmod((dir_ / "src").c_str(), 0640), 0);
  const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / "src").c_str(), times, 0), 0);

  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));

  EXPECT_EQ(dir_.Read("dst"), data);
  struct stat copied {};
  ASSERT_EQ(stat((dir_ / "dst").c_str(), &copied), 0);
  EXPECT_EQ(copied.st_mode & 07777, 0640u);
  EXPECT_EQ(copied.st_mtim.tv_sec, 1234567890);
  EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);
  EXPECT_EQ(dir_.Names(), (Names{"dst", "src"}));
}

TEST_F(FileOperationsTest, CopyReplacesAnExistingFileAndLeavesNoTemporary) {
  dir_.Write("src", "new");
  dir_.Write("dst", "old old old");
  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));
  EXPECT_EQ(dir_.Read("dst"), "new");
  EXPECT_EQ(dir_.Names(), (Names{"dst", "src"}));
}

TEST_F(FileOperationsTest, RefusedCopiesLeaveEverythingAsItWas) {
  dir_.Write("src", "data");
  dir_.MakeDir("folder");
  dir_.Write("folder/inside", "kept");
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("src", (dir_ / "alias").c_str()), 0);

  EXPECT_FALSE(CopyFileReplacing(dir_ / "missing", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "pipe", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "folder", dir_ / "dst"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "src"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "alias"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "folder"));
  EXPECT_FALSE(CopyFileReplacing(dir_ / "src", dir_ / "nowhere/dst"));

  EXPECT_EQ(dir_.Names(), (Names{"alias", "folder", "pipe", "src"}));
  EXPECT_EQ(dir_.Read("src"), "data");
  EXPECT_EQ(dir_.Names("folder"), (Names{"inside"}));
}

TEST_F(FileOperationsTest, CopyThroughALinkCopiesTheFileItNames) {
  dir_.Write("src", "data");
  ASSERT_EQ(symlink("src", (dir_ / "alias").c_str()), 0);
  ASSERT_TRUE(CopyFileReplacing(dir_ / "alias", dir_ / "dst"));
  struct stat copied {};
  ASSERT_EQ(lstat((dir_ / "dst").c_str(), &copied), 0);
  EXPECT_TRUE(S_ISREG(copied.st_mode));
  EXPECT_EQ(dir_.Read("dst"), "data");
}

TEST_F(FileOperationsTest, CopyDropsSetIdAndStickyBitsAndKeepsTheOtherPermissions) {
  const struct {
    mode_t source;
    mode_t copy;
  } cases[] = {{06755, 0755}, {04711, 0711}, {02750, 0750}, {01644, 0644}, {0600, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    dir_.Write("src", "program");
    ASSERT_EQ(chmod((dir_ / "src").c_str(), c.source), 0);
    ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));
    EXPECT_EQ(StatOf(dir_ / "dst").st_mode & 07777, c.copy);
  }
}

// Root copying another user's set-ID program must not make a root-owned
// set-ID program.
TEST_F(FileOperationsTest, RootCopyOfAnotherUsersSetIdFileHasNoSetIdBits) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file of another user";
  dir_.Write("src", "program");
  ASSERT_EQ(chown((dir_ / "src").c_str(), 61010, 61010), 0);
  ASSERT_EQ(chmod((dir_ / "src").c_str(), 06755), 0);
  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));
  const struct stat copy = StatOf(dir_ / "dst");
  EXPECT_EQ(copy.st_mode & 07777, 0755u);
  EXPECT_EQ(copy.st_uid, 0u);
}

// Writes a file of size bytes that holds data only in the given regions.
void WriteSparse(const std::string& path, off_t size, const std::vector<off_t>& regions) {
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  const std::string block = PatternData(std::size_t{64} * 1024);
  for (const off_t offset : regions) {
    ASSERT_EQ(pwrite(fd, block.data(), block.size(), offset), static_cast<ssize_t>(block.size()));
  }
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

TEST_F(FileOperationsTest, SparseSourceStaysSparse) {
  constexpr off_t kMiB = off_t{1024} * 1024;
  const struct {
    const char* what;
    std::vector<off_t> regions;
  } cases[] = {
      {"data at the start, between holes and at the end", {0, 9 * kMiB, 24 * kMiB - off_t{64} * 1024}},
      {"a hole at the start and at the end", {5 * kMiB}},
      {"holes only", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSparse(dir_ / "src", 24 * kMiB, c.regions);
    const struct stat source = StatOf(dir_ / "src");
    if (source.st_blocks * 512 >= source.st_size) GTEST_SKIP() << "this volume keeps no holes";

    ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));

    const struct stat copy = StatOf(dir_ / "dst");
    EXPECT_EQ(copy.st_size, source.st_size);
    EXPECT_LE(copy.st_blocks * 512, source.st_blocks * 512 + kMiB);
    EXPECT_TRUE(Contents(dir_ / "dst") == Contents(dir_ / "src"));
  }
}

// The copy with copy_file_range, O_TMPFILE or a link by descriptor refused,
// as on file systems and kernels that lack them: the fallback copies
// everything, not only the first buffer, and keeps mode and modification time.
TEST_F(FileOperationsTest, RefusedKernelCopyAndUnnamedFilesFallBack) {
  if (!CanRefuseSyscalls(__NR_copy_file_range)) {
    GTEST_SKIP() << "seccomp filters are not allowed here";
  }
  // O_TMPFILE includes O_DIRECTORY, which other opens use too.
  constexpr auto kTmpfileBit = static_cast<std::uint32_t>(O_TMPFILE & ~O_DIRECTORY);
  const std::string data = PatternData(3 * 1024 * 1024 + 17);
  const timespec times[2] = {{1000000000, 0}, {1234567890, 123456789}};
  const struct {
    const char* what;
    std::vector<SyscallRefusal> refusals;
  } cases[] = {
      {"copy_file_range: ENOSYS", {{__NR_copy_file_range, -1, 0, ENOSYS}}},
      {"copy_file_range: EXDEV", {{__NR_copy_file_range, -1, 0, EXDEV}}},
      {"O_TMPFILE: EOPNOTSUPP", {{__NR_openat, 2, kTmpfileBit, EOPNOTSUPP}}},
      {"both",
       {{__NR_copy_file_range, -1, 0, EXDEV}, {__NR_openat, 2, kTmpfileBit, EOPNOTSUPP}}},
      // As older kernels answer an ordinary user: the link goes through /proc.
      {"link by descriptor: ENOENT", {{__NR_linkat, 4, AT_EMPTY_PATH, ENOENT}}},
      // A volume that takes no open-file-description locks (bit 5 is set in
      // F_OFD_GETLK, F_OFD_SETLK and F_OFD_SETLKW only): its temporaries go
      // unmarked, which a sweep never removes, and the copy is still made.
      {"OFD locks: ENOLCK", {{__NR_fcntl, 1, 32, ENOLCK}}},
      {"OFD locks and O_TMPFILE",
       {{__NR_fcntl, 1, 32, EINVAL}, {__NR_openat, 2, kTmpfileBit, EOPNOTSUPP}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("src", data);
    ASSERT_EQ(chmod((dir_ / "src").c_str(), 0640), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / "src").c_str(), times, 0), 0);
    dir_.Write("old", "old old old");

    const int exit_code = InChild([&] {
      for (const SyscallRefusal& refusal : c.refusals) {
        if (!Refuse(refusal)) return 77;
      }
      const bool copied = CopyFileReplacing(dir_ / "src", dir_ / "new") &&
                          CopyFileReplacing(dir_ / "src", dir_ / "old");
      return copied ? 0 : 1;
    });
    ASSERT_EQ(exit_code, 0);

    for (const char* name : {"new", "old"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Contents(dir_ / name) == data);
      const struct stat copy = StatOf(dir_ / name);
      EXPECT_EQ(copy.st_mode & 07777, 0640u);
      EXPECT_EQ(copy.st_mtim.tv_sec, 1234567890);
      EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
    }
    EXPECT_EQ(dir_.Names(), (Names{"new", "old", "src"}));
    for (const char* name : {"new", "old", "src"}) ASSERT_EQ(unlink((dir_ / name).c_str()), 0);
  }
}

// Without /proc a file made with O_TMPFILE cannot be given a name by an
// ordinary user, so the copy goes through a named temporary.
TEST_F(FileOperationsTest, CopiesWorkWithoutProc) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to unmount /proc in a mount namespace";
  dir_.Write("src", PatternData(300000));
  dir_.Write("old", "old");
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  ASSERT_EQ(chown((dir_ / "old").c_str(), 61010, 61010), 0);

  const int exit_code = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        umount2("/proc", MNT_DETACH) != 0) {
      return 77;
    }
    if (access("/proc/self/fd", F_OK) == 0 || setgroups(0, nullptr) != 0 ||
        setresgid(61010, 61010, 61010) != 0 || setresuid(61010, 61010, 61010) != 0) {
      return 77;
    }
    const bool copied = CopyFileReplacing(dir_ / "src", dir_ / "new") &&
                        CopyFileReplacing(dir_ / "src", dir_ / "old") &&
                        CopyFileReplacing(dir_ / "src", dir_ / "again");
    return copied ? 0 : 1;
  });
  if (exit_code == 77) GTEST_SKIP() << "no private mount namespace without /proc here";
  ASSERT_EQ(exit_code, 0);
  for (const char* name : {"new", "old", "again"}) EXPECT_TRUE(dir_.Read(name) == dir_.Read("src"));
  EXPECT_EQ(dir_.Names(), (Names{"again", "new", "old", "src"}));
}

// A tiny tmpfs: a sparse copy fits, a dense one that does not fit fails and
// leaves the target it would have replaced, and no temporary.
TEST_F(FileOperationsTest, FullVolumeFailsTheCopyAndKeepsTheTarget) {
  dir_.MakeDir("volume");
  const std::string volume = dir_ / "volume";
  if (mount("tallyfix-test", volume.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{volume};

  WriteSparse(volume + "/sparse", off_t{16} * 1024 * 1024, {0, off_t{8} * 1024 * 1024});
  EXPECT_TRUE(CopyFileReplacing(volume + "/sparse", volume + "/sparse copy"));
  EXPECT_TRUE(Contents(volume + "/sparse copy") == Contents(volume + "/sparse"));

  const std::string data = PatternData(std::size_t{450} * 1024);
  dir_.Write("volume/dense", data);
  dir_.Write("volume/target", "kept");
  EXPECT_FALSE(CopyFileReplacing(volume + "/dense", volume + "/target"));
  EXPECT_FALSE(CopyFileReplacing(volume + "/dense", volume + "/fresh"));
  EXPECT_EQ(dir_.Read("volume/target"), "kept");
  EXPECT_EQ(dir_.Names("volume"), (Names{"dense", "sparse", "sparse copy", "target"}));
}

// A temporary of ours as a run leaves it: marked, and, with keep_open, still
// being written.
class Temporary {
 public:
  Temporary(const std::string& path, bool keep_open)
      : fd_(open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644)) {
    EXPECT_GE(fd_, 0) << path;
    EXPECT_TRUE(MarkTemporary(fd_));
    EXPECT_EQ(write(fd_, "partial", 7), 7);
    if (!keep_open) Close();
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// An ordinary user's run killed as it puts a finished copy in place leaves
// its temporary marked, whatever rights the copy has, so that user's next
// run sweeps it; the earlier copy stays as it was.
TEST_F(FileOperationsTest, AnOrdinaryUsersKilledCopyIsSweptByTheirNextRun) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  if (!CanRefuseSyscalls(__NR_renameat)) GTEST_SKIP() << "seccomp filters are not allowed here";
  constexpr uid_t kUser = 61021;
  constexpr auto kTmpfileBit = static_cast<std::uint32_t>(O_TMPFILE & ~O_DIRECTORY);
  const struct {
    const char* what;
    std::vector<SyscallRefusal> refusals;
  } cases[] = {
      {"named temporary", {{__NR_openat, 2, kTmpfileBit, EOPNOTSUPP}}},
      {"unnamed file given a temporary name", {}},
  };
  const auto as_user = [](const std::function<int()>& body) {
    return InChild([&] {
      if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 ||
          setresuid(kUser, kUser, kUser) != 0) {
        return 77;
      }
      return body();
    });
  };
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.MakeDir("temp");
    dir_.Write("src", "the new copy");
    dir_.Write("temp/new", "an earlier copy");
    for (const char* name : {"src", "temp", "temp/new"}) {
      ASSERT_EQ(chown((dir_ / name).c_str(), kUser, kUser), 0);
    }
    // A read-only copy takes no attribute from an ordinary user as it is.
    ASSERT_EQ(chmod((dir_ / "src").c_str(), 0444), 0);

    const int killed = as_user([&] {
      for (const SyscallRefusal& refusal : c.refusals) {
        if (!Refuse(refusal)) return 77;
      }
      if (!Refuse({__NR_renameat, -1, 0, 0, true})) return 77;
      CopyFileReplacing(dir_ / "src", dir_ / "temp/new");
      return 0;
    });
    ASSERT_EQ(killed, -1) << "the run was not killed at its rename";
    ASSERT_EQ(dir_.Names("temp").size(), 2u);

    ASSERT_EQ(as_user([&] {
                RemoveStaleTemporaries(DirectoryHandle::Open(dir_.path()), "temp");
                return 0;
              }),
              0);

    EXPECT_EQ(dir_.Names("temp"), (Names{"new"}));
    EXPECT_EQ(dir_.Read("temp/new"), "an earlier copy");
    std::filesystem::remove_all(dir_ / "temp");
  }
}

// Only files we provably made, and whose run is over, are swept: a name is
// no proof, nor is a process id that no longer runs.
TEST_F(FileOperationsTest, SweepRemovesOnlyDeadTemporariesOfOurs) {
  dir_.MakeDir("temp");
  const std::string gone = std::to_string(GoneProcessId());
  const std::vector<std::string> users_files = {
      "report.pdf.tallyfix-copy-" + gone, "thesis.docx.tallyfix-copy-" + gone + "-2",
      "budget.xlsx.tallyfix-copy-30000", "old.tallyfix-copy-2147483647999",
      "photo.jpg.tallyfix-" + gone};
  for (const std::string& name : users_files) dir_.Write("temp/" + name, "the user's " + name);
  dir_.MakeDir("temp/folder.tallyfix-copy-" + gone);
  const Temporary dead(dir_ / ("temp/photo11.jpg.tallyfix-copy-" + gone), false);
  const Temporary dead_retry(dir_ / ("temp/photo12.jpg.tallyfix-copy-" + gone + "-3"), false);
  const Temporary live(dir_ / "temp/photo13.jpg.tallyfix-copy-1", true);
  // A mark of another machine's boot, changed a moment ago: that machine may
  // still be writing it.
  const Temporary foreign(dir_ / "temp/photo14.jpg.tallyfix-copy-7", false);
  const std::string other_boot = "00000000-0000-0000-0000-000000000000";
  ASSERT_EQ(setxattr((dir_ / "temp/photo14.jpg.tallyfix-copy-7").c_str(), "user.tallyfix.temporary",
                     other_boot.data(), other_boot.size(), 0),
            0);
  // A probe a killed run left is empty and has no rights at all; a folder
  // of the user's of that name has some, or holds something.
  dir_.MakeDir("temp/" + ProbeName(0));
  dir_.MakeDir("temp/" + ProbeName(1) + "/inside");
  dir_.MakeDir("temp/" + ProbeName(2));
  ASSERT_EQ(chmod((dir_ / ("temp/" + ProbeName(2))).c_str(), 0), 0);
  // Killed after making its temporary, before marking it: empty and with
  // only its owner's right to write, unlike any file of the user's.
  const auto blank = [this](const std::string& name, const std::string& content, mode_t mode) {
    dir_.Write("temp/" + name, content);
    ASSERT_EQ(chmod((dir_ / ("temp/" + name)).c_str(), mode), 0);
  };
  blank("photo15.jpg.tallyfix-copy-" + gone, "", 0200);
  blank("empty.txt.tallyfix-copy-" + gone, "", 0644);
  blank("norights.txt.tallyfix-copy-" + gone, "", 0);
  blank("locked.txt.tallyfix-copy-" + gone, "the user's locked file", 0200);

  RemoveStaleTemporaries(DirectoryHandle::Open(dir_.path()), "temp");

  Names kept = {"folder.tallyfix-copy-" + gone,       "photo13.jpg.tallyfix-copy-1",
                "photo14.jpg.tallyfix-copy-7",         ProbeName(0),
                ProbeName(1),
                "empty.txt.tallyfix-copy-" + gone,     "locked.txt.tallyfix-copy-" + gone,
                "norights.txt.tallyfix-copy-" + gone};
  kept.insert(users_files.begin(), users_files.end());
  EXPECT_EQ(dir_.Names("temp"), kept);
  for (const std::string& name : users_files) {
    EXPECT_EQ(dir_.Read("temp/" + name), "the user's " + name);
  }
}

// A work folder reached through a link may be any folder of the user's: the
// sweep never reaches through it, not even for our own leftovers.
TEST_F(FileOperationsTest, SweepNeverFollowsALinkedWorkFolder) {
  dir_.MakeDir("shown");
  dir_.MakeDir("sibling");
  ASSERT_EQ(symlink("../sibling", (dir_ / "shown/temp").c_str()), 0);
  dir_.Write("sibling/budget.xlsx.tallyfix-copy-30000", "the user's budget");
  const Temporary dead(dir_ / "sibling/photo11.jpg.tallyfix-copy-30000", false);

  RemoveStaleTemporaries(DirectoryHandle::Open(dir_ / "shown"), "temp");

  EXPECT_EQ(dir_.Names("sibling"),
            (Names{"budget.xlsx.tallyfix-copy-30000", "photo11.jpg.tallyfix-copy-30000"}));
}

TEST_F(FileOperationsTest, SweepLeavesMarkedFilesOfOtherUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file of another user";
  dir_.MakeDir("temp");
  const Temporary dead(dir_ / "temp/photo11.jpg.tallyfix-copy-30000", false);
  ASSERT_EQ(chown((dir_ / "temp/photo11.jpg.tallyfix-copy-30000").c_str(), 61010, 61010), 0);
  RemoveStaleTemporaries(DirectoryHandle::Open(dir_.path()), "temp");
  EXPECT_EQ(dir_.Names("temp"), (Names{"photo11.jpg.tallyfix-copy-30000"}));
}

// The kernel's form of an access list: USER_OBJ rw-, USER 61099 rw-,
// GROUP_OBJ r--, MASK rw-, OTHER r--.
std::string AccessListWithNamedUser() {
  std::string list;
  const auto put = [&list](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) list += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(2, 4);
  const std::uint32_t kNoId = 0xFFFFFFFF;
  const struct {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  } entries[] = {{0x01, 6, kNoId}, {0x02, 6, 61099}, {0x04, 4, kNoId}, {0x10, 6, kNoId},
                 {0x20, 4, kNoId}};
  for (const auto& entry : entries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return list;
}

std::string AccessListOf(const std::string& path) {
  std::string list(256, '\0');
  const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size());
  list.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return list;
}

// The mode of a file with an access list shows the list's mask as group
// bits; a copy given those bits without the list would hand the owning group
// write access it never had.
TEST_F(FileOperationsTest, CopyOfAFileWithAnAccessListGrantsNoMore) {
  dir_.Write("src", "shared notes");
  ASSERT_EQ(chmod((dir_ / "src").c_str(), 0644), 0);
  const std::string list = AccessListWithNamedUser();
  if (setxattr((dir_ / "src").c_str(), "system.posix_acl_access", list.data(), list.size(), 0) !=
      0) {
    GTEST_SKIP() << "this volume keeps no access lists: " << std::strerror(errno);
  }
  ASSERT_EQ(StatOf(dir_ / "src").st_mode & 0777, 0664u) << "the mask shows as group bits";

  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", dir_ / "dst"));
  EXPECT_EQ(StatOf(dir_ / "dst").st_mode & 0777, 0664u);
  EXPECT_EQ(AccessListOf(dir_ / "dst"), list);

  // A volume that takes no list: without it the mode cannot keep out those
  // the list kept out, so only the owner keeps rights.
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  ASSERT_TRUE(CopyFileReplacing(dir_ / "src", volume / "dst"));
  EXPECT_EQ(StatOf(volume / "dst").st_mode & 0777, 0600u);
  EXPECT_EQ(Contents(volume / "dst"), "shared notes");
}

TEST_F(FileOperationsTest, TemporaryNamesAreVisibleAndFitANameOfAnyLength) {
  const std::string pid = std::to_string(getpid());
  EXPECT_EQ(CopyTemporaryName("photo11.jpg", 0), "photo11.jpg.tallyfix-copy-" + pid);
  EXPECT_EQ(CopyTemporaryName("photo11.jpg", 2), "photo11.jpg.tallyfix-copy-" + pid + "-2");
  EXPECT_EQ(CaseIntermediateName("photo.jpg", 0), "photo.jpg.tallyfix-" + pid);
  // A name that leaves no room for the mark keeps only its start.
  const std::string cut = CopyTemporaryName(std::string(255, 'a'), 7);
  EXPECT_EQ(cut, std::string(100, 'a') + ".tallyfix-copy-" + pid + "-7");
  EXPECT_EQ(CaseIntermediateName(std::string(250, 'b'), 0), std::string(100, 'b') + ".tallyfix-" + pid);
  EXPECT_EQ(CopyTemporaryName("photo11.jpg", 0, 64), "photo11.jpg.tallyfix-copy-" + pid)
      << "fits when the limit leaves room";
  EXPECT_EQ(CopyTemporaryName("photo11.jpg", 0, 8), "") << "not even the mark fits";
}

// Volumes such as exFAT refuse a name that ends inside a character, so a
// name is only ever cut between two.
TEST(CutAtCharacterTest, CutsOnlyBetweenCharacters) {
  const CodePageFacts utf8 = CodePageOfCodeSet("UTF-8");
  const CodePageFacts shift_jis = CodePageOfCodeSet("Shift_JIS");
  const CodePageFacts latin1 = CodePageOfCodeSet("ISO-8859-1");
  std::string hiragana;
  for (int i = 0; i < 82; ++i) hiragana += "\xE3\x81\x82";  // 246 bytes
  const struct {
    std::string name;
    std::size_t size;
    const CodePageFacts* code_page;
    std::size_t kept;
  } cases[] = {
      {hiragana, 233, &utf8, 231},
      {hiragana, 234, &utf8, 234},
      {"ab\xF0\x9F\x98\x80", 5, &utf8, 2},   // a four-byte character
      {hiragana, 233, &latin1, 231},          // UTF-8 names in a single-byte locale
      {"caf\xE9\xE9\xE9\xE9\xE9", 6, &latin1, 6},
      {"\x82\xA0\x82\xA0" "a" "\x82\xA0", 3, &shift_jis, 2},
      {"\x82\xA0\x82\xA0" "a" "\x82\xA0", 5, &shift_jis, 5},
      {"\x82\xA0\x82\xA0" "a" "\x82\xA0", 6, &shift_jis, 5},
      {"a\x82\x5C" "bc", 2, &shift_jis, 1},    // a trail byte of the value of "\\"
      {"short", 100, &utf8, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " at " + std::to_string(c.size));
    EXPECT_EQ(CutAtCharacter(c.name, c.size, *c.code_page), c.name.substr(0, c.kept));
  }
}

// Copies on a volume with no O_TMPFILE, no hard links and no
// copy_file_range, like a FAT stick or an SMB share.
TEST(CaseInsensitiveVolumeCopyTest, CopiesAndReplacesWithoutLeavingTemporaries) {
  CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  const int unnamed = open(volume.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  EXPECT_LT(unnamed, 0) << "the test volume must not offer O_TMPFILE";
  if (unnamed >= 0) close(unnamed);

  const std::string data = PatternData(std::size_t{700} * 1024);
  std::ofstream(volume / "Photo01.JPG", std::ios::binary) << data;
  std::ofstream(volume / "photo02.jpg", std::ios::binary) << "old";
  EXPECT_NE(link((volume / "Photo01.JPG").c_str(), (volume / "link").c_str()), 0);

  EXPECT_TRUE(CopyFileReplacing(volume / "photo01.jpg", volume / "photo03.jpg"));
  // The target matches an existing entry whatever its case: it is replaced,
  // and keeps the name it had.
  EXPECT_TRUE(CopyFileReplacing(volume / "PHOTO01.JPG", volume / "PHOTO02.JPG"));

  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(volume.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (Names{"Photo01.JPG", "photo02.jpg", "photo03.jpg"}));
  for (const char* name : {"photo02.jpg", "photo03.jpg"}) {
    EXPECT_TRUE(Contents(volume / name) == data) << name;
  }
}

}  // namespace
}  // namespace tallyfix::platform
