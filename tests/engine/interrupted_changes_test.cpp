// Case commands killed at chosen steps of their two-step changes (through
// strace's fault injection, which kills the runner as it makes the chosen
// call) on the volumes that take two steps: exFAT and FAT through their
// FUSE drivers, bindfs and sshfs. Once the program has started again every
// file is under its old or its new name with its own bytes, under one name
// only, and no intermediate name and no record is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/real_volumes.h"
#include "support/temp_dir.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

enum class Volume { kExfat, kFat32, kBindfs, kSshfs };

// One of the volumes, mounted for one test.
class MountedVolume {
 public:
  explicit MountedVolume(Volume kind) {
    switch (kind) {
      case Volume::kExfat:
      case Volume::kFat32:
        image_ = std::make_unique<ImageVolume>(kind == Volume::kExfat ? ImageVolume::Kind::kExfat
                                                                      : ImageVolume::Kind::kFat32);
        mounted_ = image_->mounted();
        reason_ = image_->reason();
        path_ = image_->path();
        break;
      case Volume::kBindfs:
        view_ = std::make_unique<FolderView>(FolderView::Kind::kBindfs, source_.path(),
                                             mount_point_.path());
        mounted_ = view_->mounted();
        reason_ = view_->reason();
        path_ = mount_point_.path();
        break;
      case Volume::kSshfs:
        sshfs_ = std::make_unique<SshfsVolume>();
        mounted_ = sshfs_->mounted();
        reason_ = sshfs_->reason();
        path_ = sshfs_->path();
        break;
    }
  }
  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }

 private:
  TempDir source_;
  TempDir mount_point_;
  std::unique_ptr<ImageVolume> image_;
  std::unique_ptr<FolderView> view_;
  std::unique_ptr<SshfsVolume> sshfs_;
  bool mounted_ = false;
  std::string reason_;
  std::string path_;
};

std::string Upper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string Repeated(const std::string& piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += piece;
  return result;
}

// FAT through fusefat takes no name beyond ASCII; elsewhere the first name
// is 246 bytes long, so its intermediate name holds only its start.
std::vector<std::string> Names(Volume kind) {
  std::vector<std::string> names = {"photo01.jpg", "photo02.jpg", "photo03.jpg"};
  if (kind != Volume::kFat32) names[0] = Repeated("\xE3\x81\x82", 80) + "01.jpg";
  return names;
}

std::string ContentFor(const std::string& name) {
  return std::string(4096 + name.size(), static_cast<char>(name.size() % 251)) + name;
}

Files Read(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Runs the command runner with a UTF-8 locale and the test's state folder,
// killed by strace at the `when`th call of `syscall` when one is given.
void RunRunner(const std::string& state, const std::vector<std::string>& command,
               const std::string& syscall = "", int when = 0) {
  std::vector<std::string> arguments = {"env", "LC_ALL=C.UTF-8", "XDG_STATE_HOME=" + state};
  if (!syscall.empty()) {
    arguments.insert(arguments.end(),
                     {"strace", "-f", "-o", "/dev/null", "-e",
                      "inject=" + syscall + ":signal=KILL:when=" + std::to_string(when)});
  }
  arguments.push_back(TALLYFIX_COMMAND_RUNNER);
  arguments.insert(arguments.end(), command.begin(), command.end());
  RunProgram(arguments);
}

struct KillPoint {
  const char* syscall;
  int when;
  // Whether the kill leaves a change half made: an entry under its
  // intermediate name, or under two names.
  bool half_made;
};

// On exFAT and FAT each change is two renames; through bindfs and sshfs,
// which take no RENAME_NOREPLACE, each of its two steps is a link and an unlink.
std::vector<KillPoint> KillPoints(Volume kind) {
  if (kind == Volume::kExfat || kind == Volume::kFat32) {
    return {{"renameat", 1, false}, {"renameat", 2, true}, {"renameat", 4, true}};
  }
  return {{"linkat", 1, false},  {"unlinkat", 1, true}, {"linkat", 2, true},
          {"unlinkat", 2, true}, {"linkat", 3, false}};
}

bool HalfMade(const Files& found, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (found.count(name) + found.count(Upper(name)) != 1) return true;
  }
  return found.size() != names.size();
}

class InterruptedChangeTest : public testing::TestWithParam<Volume> {};

TEST_P(InterruptedChangeTest, TheNextStartFinishesOrUndoesEveryChange) {
  if (!HasProgram("strace")) GTEST_SKIP() << "strace is missing (scripts/install-deps installs it)";
  const MountedVolume volume(GetParam());
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  const std::vector<std::string> names = Names(GetParam());
  for (const KillPoint& point : KillPoints(GetParam())) {
    SCOPED_TRACE(std::string(point.syscall) + " #" + std::to_string(point.when));
    const TempDir state;
    const std::string folder = volume.path() + "/shown";
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const std::string& name : names) {
      std::ofstream(folder + "/" + name, std::ios::binary) << ContentFor(name);
    }
    std::vector<std::string> command = {"upper", folder, "file"};
    command.insert(command.end(), names.begin(), names.end());

    RunRunner(state.path(), command, point.syscall, point.when);
    EXPECT_EQ(HalfMade(Read(folder), names), point.half_made);
    RunRunner(state.path(), {"resolve"});

    const Files found = Read(folder);
    EXPECT_EQ(found.size(), names.size());
    for (const std::string& name : names) {
      const bool under_old = found.count(name) > 0;
      const std::string& found_name = under_old ? name : Upper(name);
      ASSERT_EQ(found.count(found_name), 1u) << name << " lost";
      EXPECT_EQ(found.at(found_name), ContentFor(name)) << name;
      EXPECT_FALSE(under_old && found.count(Upper(name)) > 0) << name << " under two names";
    }
    for (const auto& [name, content] : found) {
      EXPECT_EQ(name.find(".tallyfix-"), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::is_empty(state.path() + "/tallyfix")) << "a record is left";
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, InterruptedChangeTest,
                         testing::Values(Volume::kExfat, Volume::kFat32, Volume::kBindfs,
                                         Volume::kSshfs),
                         [](const testing::TestParamInfo<Volume>& kind) {
                           switch (kind.param) {
                             case Volume::kExfat:
                               return "Exfat";
                             case Volume::kFat32:
                               return "Fat32";
                             case Volume::kBindfs:
                               return "Bindfs";
                             case Volume::kSshfs:
                               return "Sshfs";
                           }
                           return "";
                         });

}  // namespace
}  // namespace tallyfix
