// The renumber and case commands killed at random moments, on the volume of
// the temporary folder, on a tmpfs, on a case-insensitive volume and on an
// exFAT stick through its FUSE driver: every entry stays findable under its
// old name, its new name or a visible name holding its old name (and once
// the program has started again under its old or new name alone), and no
// temporary of ours is hidden or, where the volume keeps our mark, survives
// the next renumber run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/case_insensitive_volume.h"
#include "support/real_volumes.h"
#include "support/temp_dir.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr int kKills = 10;
constexpr int kEntries = 6;

std::string Contents(const fs::path& path) {
  std::string data(fs::file_size(path), '\0');
  std::ifstream(path, std::ios::binary)
      .read(data.data(), static_cast<std::streamsize>(data.size()));
  return data;
}

// The entries of a folder: a file's content, or "<folder>".
Files Read(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      files[name] = "<folder>";
    } else {
      files[name] = Contents(entry.path());
    }
  }
  return files;
}

// count files of different sizes whose contents tell them apart.
Files Originals(int count) {
  Files files;
  for (int i = 1; i <= count; ++i) {
    std::string content(static_cast<std::size_t>((i - 1) % kEntries + 1) * 16 * 1024, '\0');
    for (std::size_t k = 0; k < content.size(); ++k) content[k] = static_cast<char>(k * i % 253);
    files["photo" + std::to_string(100 + i) + ".jpg"] = content;
  }
  return files;
}

std::string Upper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// photoNNN.jpg plus delta.
std::string Renumbered(const std::string& name, int delta = 10) {
  return "photo" + std::to_string(std::stoi(name.substr(5, 3)) + delta) + ".jpg";
}

enum class Command { kRenumber, kUpper, kResolve };

// The command over every original, in a process of its own.
class Run {
 public:
  Run(Command command, const std::string& folder, int count = kEntries) {
    std::vector<std::string> arguments = {TALLYFIX_COMMAND_RUNNER};
    if (command == Command::kResolve) {
      arguments.push_back("resolve");
    } else if (command == Command::kRenumber) {
      arguments.insert(arguments.end(), {"renumber", folder, "10", "file"});
    } else {
      arguments.insert(arguments.end(), {"upper", folder, "file"});
    }
    if (command != Command::kResolve) {
      for (const auto& [name, content] : Originals(count)) arguments.push_back(name);
    }
    int output[2];
    if (pipe(output) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      std::_Exit(127);
    }
    close(output[1]);
    output_ = output[0];
  }
  ~Run() {
    if (output_ >= 0) close(output_);
  }

  // Waits until the runner starts the command itself.
  void AwaitCommand() {
    char line[16];
    for (ssize_t n; (n = read(output_, line, sizeof line)) > 0;) {
      if (line[n - 1] == '\n') return;
    }
  }
  void Kill() { kill(child_, SIGKILL); }
  int Finish() {
    int status = 0;
    waitpid(child_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t child_ = -1;
  int output_ = -1;
};

constexpr const char* kEarlierCopy = "an earlier copy";

// The originals and, for the renumber command, earlier copies under every
// other new name, so that both ways of a copy run: into a free name and over
// an existing file.
void Prepare(Command command, const std::string& folder, int count) {
  fs::remove_all(folder);
  fs::create_directory(folder);
  if (command == Command::kRenumber) fs::create_directory(folder + "/temp");
  int index = 0;
  for (const auto& [name, content] : Originals(count)) {
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
    if (command == Command::kRenumber && index++ % 2 == 0) {
      std::ofstream(folder + "/temp/" + Renumbered(name)) << kEarlierCopy;
    }
  }
}

bool IsCopyTemporary(const std::string& name) {
  return name.find(".tallyfix-copy-") != std::string::npos;
}

// The empty folder a run makes in temp for a moment, to tell it from a view
// of the shown folder, without any rights; the next run takes a killed
// run's away where the volume keeps that mode.
bool IsProbe(const std::string& name) { return name.rfind("tallyfix-probe-", 0) == 0; }

void ExpectRenumberInvariant(const std::string& folder, int count) {
  const Files originals = Originals(count);
  Files shown = Read(folder);
  EXPECT_EQ(shown.erase("temp"), 1u);
  EXPECT_EQ(shown, originals);
  for (const auto& [name, content] : Read(folder + "/temp")) {
    EXPECT_NE(name[0], '.') << "hidden: " << name;
    if (IsCopyTemporary(name) || IsProbe(name)) continue;
    const std::string original = Renumbered(name, -10);
    ASSERT_EQ(originals.count(original), 1u) << name;
    EXPECT_TRUE(content == originals.at(original) || content == kEarlierCopy)
        << "partial copy under " << name;
  }
}

void ExpectCaseInvariant(const std::string& folder, int count) {
  const Files found = Read(folder);
  EXPECT_EQ(found.size(), Originals(count).size());
  for (const auto& [name, content] : found) EXPECT_NE(name[0], '.') << "hidden: " << name;
  for (const auto& [old_name, content] : Originals(count)) {
    bool findable = false;
    for (const auto& [name, found_content] : found) {
      findable =
          findable || (found_content == content && (name == old_name || name == Upper(old_name) ||
                                                    name.find(old_name) != std::string::npos));
    }
    EXPECT_TRUE(findable) << old_name << " lost";
  }
}

// Every original under its old or its new name alone, with its bytes, and no
// intermediate name left.
void ExpectCaseResolved(const std::string& folder, int count) {
  const Files found = Read(folder);
  EXPECT_EQ(found.size(), Originals(count).size());
  for (const auto& [old_name, content] : Originals(count)) {
    const bool under_old = found.count(old_name) > 0;
    const std::string name = under_old ? old_name : Upper(old_name);
    ASSERT_EQ(found.count(name), 1u) << old_name << " lost";
    EXPECT_EQ(found.at(name), content) << old_name;
    EXPECT_FALSE(under_old && found.count(Upper(old_name)) > 0) << old_name << " doubled";
  }
}

// Whether the volume keeps the marks that let the next run sweep a killed
// run's temporary and probe: exFAT keeps no attributes and no modes, so
// there nothing tells them from a file or folder of the user's, and they
// stay, visible, under their names.
enum class Marks { kKept, kNotKept };

// Kills the command over count entries at random moments of a run, with a
// fixed seed, and checks the invariant after each kill.
void KillAtRandomMoments(Command command, const std::string& root, Marks marks = Marks::kKept,
                         int count = kEntries) {
  const std::string folder = root + "/shown";
  Prepare(command, folder, count);
  Run measured(command, folder, count);
  measured.AwaitCommand();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(measured.Finish(), 0);
  const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);

  std::mt19937 random(20261215);
  std::uniform_int_distribution<long> moment(0, run.count());
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    Prepare(command, folder, count);
    Run run_to_kill(command, folder, count);
    run_to_kill.AwaitCommand();
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    run_to_kill.Kill();
    run_to_kill.Finish();
    if (command == Command::kUpper) {
      ExpectCaseInvariant(folder, count);
      // The next start puts every half made change right.
      ASSERT_EQ(Run(Command::kResolve, folder).Finish(), 0);
      ExpectCaseResolved(folder, count);
      continue;
    }
    ExpectRenumberInvariant(folder, count);
    // The next run completes every copy and leaves no temporary behind.
    ASSERT_EQ(Run(command, folder, count).Finish(), 0);
    Files copies;
    for (const auto& [name, content] : Originals(count)) copies[Renumbered(name)] = content;
    Files found = Read(folder + "/temp");
    if (marks == Marks::kNotKept) {
      std::erase_if(found, [](const auto& file) {
        return IsCopyTemporary(file.first) || IsProbe(file.first);
      });
    }
    EXPECT_EQ(found, copies);
  }
}

// A tmpfs mounted for one test.
class TmpfsVolume {
 public:
  TmpfsVolume() {
    mounted_ = mount("tallyfix-test", dir_.path().c_str(), "tmpfs", 0, "size=64m") == 0;
  }
  ~TmpfsVolume() {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST(InterruptedCommandsTest, OnTheTemporaryFolderVolume) {
  const TempDir dir;
  KillAtRandomMoments(Command::kRenumber, dir.path());
  KillAtRandomMoments(Command::kUpper, dir.path());
}

TEST(InterruptedCommandsTest, OnTmpfs) {
  const TmpfsVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  KillAtRandomMoments(Command::kRenumber, volume.path());
  KillAtRandomMoments(Command::kUpper, volume.path());
}

// Enough copies that most are made two at a time.
TEST(InterruptedCommandsTest, ManyCopiesOnTmpfs) {
  const TmpfsVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  KillAtRandomMoments(Command::kRenumber, volume.path(), Marks::kKept, 150);
}

TEST(InterruptedCommandsTest, OnACaseInsensitiveVolume) {
  const CaseInsensitiveVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  KillAtRandomMoments(Command::kRenumber, volume.path());
  KillAtRandomMoments(Command::kUpper, volume.path());
}

TEST(InterruptedCommandsTest, OnAnExfatStickThroughFuse) {
  const ImageVolume volume(ImageVolume::Kind::kExfat);
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  KillAtRandomMoments(Command::kRenumber, volume.path(), Marks::kNotKept);
  KillAtRandomMoments(Command::kUpper, volume.path());
}

}  // namespace
}  // namespace tallyfix
