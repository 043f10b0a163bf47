// The commands on volumes made by drivers we did not write, and on work
// folders that are the shown folder seen through another mount: nothing is
// lost, nothing overwritten, no file of the user deleted, and no temporary
// of ours left once the next run is over.
#include "support/real_volumes.h"

#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/case_commands.h"
#include "engine/renumber_command.h"
#include "support/run_as_user.h"
#include "support/scoped_current_directory.h"
#include "support/seccomp_refusal.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// Contents that tell every file apart, also in their middle.
std::string ContentFor(const std::string& name, std::size_t size = std::size_t{40} * 1024) {
  std::string content(size, '\0');
  const std::size_t seed = std::hash<std::string>()(name);
  for (std::size_t k = 0; k < size; ++k) content[k] = static_cast<char>((k * 131 + seed) % 251);
  return content;
}

std::string Sum(const std::string& content) {
  return std::to_string(std::hash<std::string>()(content));
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below root by its path: a checksum of a file's content, or
// "<folder>".
Tree Checksums(const std::string& root) {
  Tree sums;
  for (const auto& [name, content] : TempDir::TreeAt(root)) {
    sums[name] = content == "<folder>" ? content : Sum(content);
  }
  return sums;
}

// Writes the files and returns the names the volume took: fusefat, for
// one, takes no name outside ASCII.
std::vector<std::string> WriteFiles(const std::string& folder,
                                    const std::vector<std::string>& names) {
  std::vector<std::string> taken;
  for (const std::string& name : names) {
    std::ofstream(folder + "/" + name, std::ios::binary) << ContentFor(name);
    if (fs::exists(folder + "/" + name)) taken.push_back(name);
  }
  return taken;
}

// The checksums of the files at the top of folder only: through a view of
// it at `temp` the folder holds itself.
Tree TopFiles(const std::string& folder) {
  Tree files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = Sum(Contents(entry.path()));
    }
  }
  return files;
}

VectorEntryList Selecting(const std::vector<std::string>& names) {
  std::vector<VectorEntryList::Entry> entries;
  for (const std::string& name : names) entries.push_back({name, true});
  return VectorEntryList(std::move(entries));
}

std::string Repeated(const std::string& piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += piece;
  return result;
}

const std::string kHiragana = "\xE3\x81\x82";  // one character, three bytes

class ImageVolumeTest : public testing::TestWithParam<ImageVolume::Kind> {
 protected:
  void SetUp() override {
    if (!volume_.mounted()) GTEST_SKIP() << volume_.reason();
  }
  ImageVolume volume_{GetParam()};
};

std::string AsciiCase(std::string name, CaseTarget target) {
  for (char& c : name) {
    if (target == CaseTarget::kUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (target == CaseTarget::kLower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return name;
}

// These drivers refuse RENAME_NOREPLACE and hard links and give each
// spelling of a name its own inode number.
TEST_P(ImageVolumeTest, CaseCommandsRenameFilesAndFolders) {
  const std::vector<std::string> files =
      WriteFiles(volume_.path(), {"readme.txt", "Photo.JPG", Repeated(kHiragana, 80) + "abc.txt"});
  fs::create_directory(volume_ / "docs");
  std::ofstream(volume_ / "docs/inner.txt") << "inside";
  const ScopedCurrentDirectory in_volume(volume_.path());

  for (const CaseTarget target : {CaseTarget::kUpper, CaseTarget::kLower}) {
    std::vector<std::string> names;
    Tree expected = {{"DOCS", "<folder>"}, {"DOCS/inner.txt", Sum("inside")}};
    for (const std::string& name : files) {
      names.push_back(target == CaseTarget::kUpper ? name : AsciiCase(name, CaseTarget::kUpper));
      expected[AsciiCase(name, target)] = Sum(ContentFor(name));
    }
    ChangeCaseOfSelection(Selecting(names), ListMode::kFile, target);
    // fusefat loses what a renamed folder holds, so there the folder stays.
    if (target == CaseTarget::kUpper) {
      ChangeCaseOfSelection(Selecting({"docs"}), ListMode::kFolder, target);
    }
    if (GetParam() == ImageVolume::Kind::kFat32) {
      expected.erase("DOCS");
      expected.erase("DOCS/inner.txt");
      expected["docs"] = "<folder>";
      expected["docs/inner.txt"] = Sum("inside");
    }
    EXPECT_EQ(Checksums(volume_.path()), expected);
  }
}

// Copies go through named temporaries here, over existing targets too, and
// the longest names leave room for no whole mark.
TEST_P(ImageVolumeTest, RenumberWritesEveryCopyAndLeavesNoTemporary) {
  const std::vector<std::string> files =
      WriteFiles(volume_.path(),
                 {"photo01.jpg", "photo02.jpg", Repeated(kHiragana, 80) + "01.txt",  // 246 bytes
                  std::string(249, 'n') + "01.txt"});                                // 255 bytes
  fs::create_directory(volume_ / "temp");
  std::ofstream(volume_ / "temp/photo12.jpg") << "an earlier copy";
  const Tree originals = Checksums(volume_.path());

  RenumberSelection(volume_.path(), Selecting(files), ListMode::kFile, "10");

  Tree copies;
  for (const std::string& name : files) {
    const std::size_t digits = name.find('0');
    copies[name.substr(0, digits) + "1" + name.substr(digits + 1)] = Sum(ContentFor(name));
  }
  EXPECT_EQ(Checksums(volume_ / "temp"), copies);
  Tree shown = Checksums(volume_.path());
  for (auto it = shown.begin(); it != shown.end();) {
    it = it->first.rfind("temp", 0) == 0 ? shown.erase(it) : std::next(it);
  }
  Tree before = originals;
  before.erase("temp");
  before.erase("temp/photo12.jpg");
  EXPECT_EQ(shown, before);
}

// The case command in a runner of its own, in a UTF-8 locale whatever the
// test's, with its records in state.
void RunCaseCommand(const std::string& state, const std::string& folder,
                    const std::vector<std::string>& names) {
  std::vector<std::string> arguments = {"env",         "LC_ALL=C.UTF-8",
                                        "XDG_STATE_HOME=" + state, TALLYFIX_COMMAND_RUNNER,
                                        "upper",       folder,
                                        "file"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  ASSERT_TRUE(RunProgram(arguments));
}

// Names whose upper case the volume takes for another file's name, though
// not for the original's: exFAT's table folds the Greek mu, the Cyrillic и
// and the Georgian Nuskhuri ⴀ onto the capitals our mapping gives, but knows
// nothing of the micro sign, the Cyrillic ԝ or the Georgian ა and their
// capitals. The volume, not our own case rules, tells the name is taken.
TEST(ExfatClashTest, AnUpperCaseNameTheVolumeFoldsOntoAnotherFileTakesNothing) {
  const ImageVolume volume(ImageVolume::Kind::kExfat);
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  const struct {
    const char* what;
    std::string selected;
    std::string other;
  } pairs[] = {
      {"micro sign and mu", "scan_5\u00B5m_01.tif", "scan_5\u03BCm_01.tif"},
      {"Cyrillic", "\u051D\u0438ki.txt", "\u051C\u0438ki.txt"},
      {"Georgian", "\u10D0_\u2D00.txt", "\u1C90_\u2D00.txt"},
  };
  const TempDir state;
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.what);
    const std::string folder = volume / "shown";
    fs::remove_all(folder);
    fs::create_directory(folder);
    WriteFiles(folder, {pair.selected, pair.other});
    ASSERT_EQ(TopFiles(folder).size(), 2u) << "the volume took the two names for one";

    RunCaseCommand(state.path(), folder, {pair.selected});

    EXPECT_EQ(TopFiles(folder), (Tree{{pair.selected, Sum(ContentFor(pair.selected))},
                                      {pair.other, Sum(ContentFor(pair.other))}}));
  }
}

// sshfs takes no RENAME_NOREPLACE, so its changes go by link and unlink, and
// it gives each name an inode number of its own and counts no links.
TEST(SshfsTest, ACaseChangeEndsWithOneName) {
  const SshfsVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << volume.reason();
  const std::vector<std::string> names = {"photo01.jpg", "Photo02.JPG"};
  WriteFiles(volume.path(), names);
  const TempDir state;

  RunCaseCommand(state.path(), volume.path(), names);

  EXPECT_EQ(TopFiles(volume.served()), (Tree{{"PHOTO01.JPG", Sum(ContentFor("photo01.jpg"))},
                                             {"PHOTO02.JPG", Sum(ContentFor("Photo02.JPG"))}}));
  struct stat served {};
  ASSERT_EQ(stat((volume.served() + "/PHOTO01.JPG").c_str(), &served), 0);
  EXPECT_EQ(served.st_nlink, 1u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ImageVolumeTest,
                         testing::Values(ImageVolume::Kind::kExfat, ImageVolume::Kind::kFat32),
                         [](const testing::TestParamInfo<ImageVolume::Kind>& kind) {
                           return kind.param == ImageVolume::Kind::kExfat ? "Exfat" : "Fat32";
                         });

// A work folder that shows the shown folder's own entries: copies there
// would overwrite the originals, so none is made, nor any folder.
TEST(WorkFolderViewTest, AViewOfTheShownFolderTakesNoCopyAndNoFolder) {
  const struct {
    const char* what;
    FolderView::Kind kind;
    bool through_link;
  } cases[] = {{"bind mount at temp", FolderView::Kind::kBindMount, false},
               {"bindfs at temp", FolderView::Kind::kBindfs, false},
               {"link to a bindfs view", FolderView::Kind::kBindfs, true}};
  const std::vector<std::string> photos = {"photo01.jpg", "photo02.jpg", "photo03.jpg"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir root;
    const std::string shown = root / "shown";
    fs::create_directory(shown);
    WriteFiles(shown, photos);
    fs::create_directory(shown + "/disc1");
    const std::string view_at = c.through_link ? root / "view" : shown + "/temp";
    fs::create_directory(view_at);
    const FolderView view(c.kind, shown, view_at);
    if (!view.mounted()) GTEST_SKIP() << view.reason();
    if (c.through_link) fs::create_directory_symlink(view_at, shown + "/temp");
    std::ofstream(shown + "/disc1/track.txt") << "track";

    RenumberSelection(shown, Selecting(photos), ListMode::kFile, "1");
    RenumberSelection(shown, Selecting({"disc1"}), ListMode::kFolder, "1");

    EXPECT_EQ(TopFiles(shown), (Tree{{"photo01.jpg", Sum(ContentFor("photo01.jpg"))},
                           {"photo02.jpg", Sum(ContentFor("photo02.jpg"))},
                           {"photo03.jpg", Sum(ContentFor("photo03.jpg"))}}));
    EXPECT_FALSE(fs::exists(shown + "/disc2"));
    EXPECT_EQ(TempDir::TreeAt(shown + "/disc1"), (Tree{{"track.txt", "track"}}));
  }
}

// Seen through a volume that follows links itself, the link `temp -> .` is
// a plain folder; its entries still show it is the shown folder.
TEST(WorkFolderViewTest, ALinkTheVolumeFollowsItselfTakesNoCopy) {
  const TempDir root;
  fs::create_directories(root / "real/shown");
  fs::create_directory(root / "view");
  const std::vector<std::string> photos = {"photo01.jpg", "photo02.jpg"};
  WriteFiles(root / "real/shown", photos);
  fs::create_directory_symlink(".", root / "real/shown/temp");
  const FolderView view(FolderView::Kind::kBindfsResolvingLinks, root / "real", root / "view");
  if (!view.mounted()) GTEST_SKIP() << view.reason();
  ASSERT_TRUE(fs::is_directory(fs::symlink_status(root / "view/shown/temp")));

  RenumberSelection(root / "view/shown", Selecting(photos), ListMode::kFile, "1");

  EXPECT_EQ(TopFiles(root / "real/shown"),
            (Tree{{"photo01.jpg", Sum(ContentFor("photo01.jpg"))},
                  {"photo02.jpg", Sum(ContentFor("photo02.jpg"))}}));
}

// When no probe folder can be made in temp (a full volume refuses a folder
// that needs a block of its own while an empty file still fits) nothing
// tells temp from a view of the shown folder, so no copy is made.
TEST(WorkFolderViewTest, AWorkFolderThatTakesNoProbeTakesNoCopy) {
  if (!CanRefuseSyscalls(__NR_mkdirat)) GTEST_SKIP() << "seccomp filters are not allowed here";
  const TempDir root;
  const std::string shown = root / "shown";
  fs::create_directories(shown + "/temp");
  const std::vector<std::string> photos = {"photo01.jpg", "photo02.jpg"};
  WriteFiles(shown, photos);
  const FolderView view(FolderView::Kind::kBindMount, shown, shown + "/temp");
  if (!view.mounted()) GTEST_SKIP() << view.reason();

  const pid_t child = fork();
  if (child == 0) {
    if (!Refuse({__NR_mkdirat, -1, 0, ENOSPC})) std::_Exit(77);
    RenumberSelection(shown, Selecting(photos), ListMode::kFile, "1");
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(TopFiles(shown), (Tree{{"photo01.jpg", Sum(ContentFor("photo01.jpg"))},
                                   {"photo02.jpg", Sum(ContentFor("photo02.jpg"))}}));
}

// A mount of another folder at temp is a work folder like any other.
TEST(WorkFolderViewTest, AMountOfAnotherFolderTakesTheCopies) {
  const TempDir root;
  const std::string shown = root / "shown";
  fs::create_directories(shown + "/temp");
  fs::create_directory(root / "elsewhere");
  WriteFiles(shown, {"photo01.jpg"});
  const FolderView view(FolderView::Kind::kBindMount, root / "elsewhere", shown + "/temp");
  if (!view.mounted()) GTEST_SKIP() << view.reason();

  RenumberSelection(shown, Selecting({"photo01.jpg"}), ListMode::kFile, "1");

  EXPECT_EQ(Checksums(root / "elsewhere"), (Tree{{"photo02.jpg", Sum(ContentFor("photo01.jpg"))}}));
}

// Runs killed at each step of their copies on a FUSE volume without unnamed
// files (bindfs over the test folder's volume), by root and by an ordinary
// user: the next run leaves no temporary of ours, and every copy is whole.
TEST(KilledCopyTest, TheNextRunOnBindfsLeavesNoTemporary) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount and to run as another user";
  if (!HasProgram("strace")) GTEST_SKIP() << "strace is missing (scripts/install-deps installs it)";
  constexpr uid_t kUser = 61041;
  constexpr std::size_t kClipSize = std::size_t{256} * 1024;
  // The step each kill comes before, as strace counts the calls of one run.
  const std::vector<std::vector<std::string>> kills = {
      {"fchmod:signal=KILL:when=1"},           // written, its rights not yet given
      {"fsetxattr:signal=KILL:when=1"},        // made blank, not yet marked
      {"copy_file_range:signal=KILL:when=1"},  // marked, nothing written
      {"copy_file_range:error=EXDEV", "pwrite64:signal=KILL:when=2"},  // half written
      {"utimensat:signal=KILL:when=1"},                                // its rights given
      {"renameat:signal=KILL:when=2"},      // the second copy about to take its name
      {"fremovexattr:signal=KILL:when=1"},  // in place, still marked
  };
  const std::vector<std::string> clips = {"clip001.bin", "clip002.bin"};
  for (const uid_t user : {kUser, uid_t{0}}) {
    SCOPED_TRACE(user == 0 ? "root" : "an ordinary user");
    const TempDir root;
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    fs::create_directories(root / "back/temp");
    fs::create_directory(root / "view");
    for (const std::string& clip : clips) {
      std::ofstream(root / ("back/" + clip), std::ios::binary) << ContentFor(clip, kClipSize);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / "back")) {
      ASSERT_EQ(chown(entry.path().c_str(), user, user), 0);
    }
    ASSERT_EQ(chown((root / "back").c_str(), user, user), 0);
    const FolderView view(FolderView::Kind::kBindfs, root / "back", root / "view");
    if (!view.mounted()) GTEST_SKIP() << view.reason();
    const std::vector<std::string> command = {"renumber", root / "view", "1",
                                              "file",     clips[0],      clips[1]};
    bool left_any = false;
    for (const std::vector<std::string>& kill : kills) {
      SCOPED_TRACE(kill.back());
      std::vector<std::string> tracer = {"strace", "-f", "-o", "/dev/null"};
      for (const std::string& injection : kill) {
        tracer.insert(tracer.end(), {"-e", "inject=" + injection});
      }
      EXPECT_NE(RunAsUser(user, root, command, {}, tracer), 0) << "the run was not killed";
      for (const std::string& name : root.Names("back/temp")) {
        left_any = left_any || name.find(".tallyfix-copy-") != std::string::npos;
      }
    }
    EXPECT_TRUE(left_any) << "no kill left a temporary behind";

    ASSERT_EQ(RunAsUser(user, root, command), 0);

    EXPECT_EQ(root.Names("back/temp"), (std::set<std::string>{"clip002.bin", "clip003.bin"}));
    EXPECT_EQ(Sum(Contents(root / "back/temp/clip002.bin")), Sum(ContentFor(clips[0], kClipSize)));
    EXPECT_EQ(Sum(Contents(root / "back/temp/clip003.bin")), Sum(ContentFor(clips[1], kClipSize)));
  }
}

// Sets or clears the append-only or immutable flag of a folder, as chattr
// does; false where the volume keeps no such flags.
bool SetFolderFlag(const std::string& folder, int flag, bool on) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  const bool set =
      fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
      (flags = on ? flags | flag : flags & ~flag, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) close(fd);
  return set;
}

// An append-only or immutable temp would keep for good whatever a run put
// there: it gets no copy, no probe and no folder, and stays as it was.
TEST(WorkFolderViewTest, AnAppendOnlyOrImmutableTempStaysAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder append-only";
  for (const int flag : {FS_APPEND_FL, FS_IMMUTABLE_FL}) {
    SCOPED_TRACE(flag == FS_APPEND_FL ? "append-only" : "immutable");
    const TempDir dir;
    const std::vector<std::string> photos = {"photo01.jpg", "photo02.jpg"};
    WriteFiles(dir.path(), photos);
    dir.MakeDir("disc1");
    dir.MakeDir("temp");
    dir.Write("temp/photo02.jpg", "an earlier copy");
    if (!SetFolderFlag(dir / "temp", flag, true)) {
      GTEST_SKIP() << "this volume keeps no append-only flag: " << std::strerror(errno);
    }
    const Tree before = dir.Tree();

    RenumberSelection(dir.path(), Selecting(photos), ListMode::kFile, "1");
    RenumberSelection(dir.path(), Selecting({"disc1"}), ListMode::kFolder, "1");

    EXPECT_EQ(dir.Tree(), before);
    ASSERT_TRUE(SetFolderFlag(dir / "temp", flag, false));
  }
}

// A folder named as a probe is the user's, or a renumbered copy of one: no
// run ever removes it.
TEST(WorkFolderViewTest, FoldersNamedAsProbesAreKept) {
  const TempDir dir;
  dir.MakeDir("tallyfix-probe-41");
  dir.MakeDir("temp/tallyfix-probe-7");
  RenumberSelection(dir.path(), Selecting({"tallyfix-probe-41"}), ListMode::kFolder, "1");
  WriteFiles(dir.path(), {"photo01.jpg"});
  RenumberSelection(dir.path(), Selecting({"photo01.jpg"}), ListMode::kFile, "1");
  EXPECT_EQ(dir.Names("temp"),
            (std::set<std::string>{"tallyfix-probe-42", "tallyfix-probe-7", "photo02.jpg"}));
}

// The runner holding a temporary as a run does while it copies, in a PID
// namespace of its own, where its process id means nothing to us.
class HeldTemporary {
 public:
  HeldTemporary(const std::string& folder, const std::string& name) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      close(input[1]);
      close(output[0]);
      execlp("unshare", "unshare", "--pid", "--fork", "--mount-proc", TALLYFIX_COMMAND_RUNNER,
             "hold", folder.c_str(), name.c_str(), nullptr);
      std::_Exit(127);
    }
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    char line[16] = {};
    holding_ = read(output[0], line, sizeof line) > 0 && std::string(line).rfind("running", 0) == 0;
    close(output[0]);
  }
  HeldTemporary(const HeldTemporary&) = delete;
  HeldTemporary& operator=(const HeldTemporary&) = delete;
  ~HeldTemporary() { Release(); }

  bool holding() const { return holding_; }
  // Ends the run as a kill would.
  void Release() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (child_ > 0) waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  int input_ = -1;
  bool holding_ = false;
};

TEST(SharedWorkFolderTest, AnotherRunsLiveTemporaryIsNeverSwept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a PID namespace";
  const TempDir dir;
  dir.MakeDir("temp");
  WriteFiles(dir.path(), {"photo01.jpg"});
  // In its namespace the run is process 1 or 2, which here is long gone or
  // another program: its id proves nothing either way.
  const std::string held = "big02.bin.tallyfix-copy-2";
  HeldTemporary other_run(dir / "temp", held);
  if (!other_run.holding()) GTEST_SKIP() << "unshare could not make a PID namespace here";

  RenumberSelection(dir.path(), Selecting({"photo01.jpg"}), ListMode::kFile, "1");
  EXPECT_EQ(dir.Names("temp"), (std::set<std::string>{held, "photo02.jpg"}));

  other_run.Release();
  RenumberSelection(dir.path(), Selecting({"photo01.jpg"}), ListMode::kFile, "1");
  EXPECT_EQ(dir.Names("temp"), (std::set<std::string>{"photo02.jpg"}));
}

}  // namespace
}  // namespace tallyfix
