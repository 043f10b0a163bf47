// The main window's handlers once, without a toolkit: a small view records
// what they ask of it and keeps the entry list in the core's own model.
#include "ui/core/main_window_core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "ui/core/command_run_policy.h"
#include "ui/core/entry_list_model.h"
#include "ui/core/main_window_view.h"
#include "ui/core/name_order.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The entry list as a front end keeps it: the core's model and one flag per
// row for the selection, which every refill clears.
class ModelEntryList : public EntryList {
 public:
  int Count() const override { return model_.Count(); }
  std::string Name(int index) const override { return std::string(model_.Name(index)); }
  // The checked access throws for an index without a row, so a wrong index cannot pass unnoticed.
  bool Selected(int index) const override { return selected_.at(static_cast<std::size_t>(index)); }
  void Clear() override {
    model_.Clear();
    selected_.clear();
  }
  void Add(std::string name) override {
    // The flag goes in at the same row as the name, so the flags behind it move along with their
    // rows. With a and c listed and c selected, adding b at row 1 gives the flags false, false,
    // true.
    const int row = model_.SortedPlace(name);
    model_.Insert(row, name);
    selected_.insert(selected_.begin() + row, false);
  }
  void AddMany(std::vector<std::string> names) override {
    // Arrange only prepares the rows; Show then puts them in place and resets the flags.
    model_.Arrange(names);
    Show();
  }
  void Read(const ShownDirectory& directory) {
    model_.Read(directory, {});
    Show();
  }
  void SelectAll() { selected_.assign(selected_.size(), true); }
  void Select(int index) { selected_.at(static_cast<std::size_t>(index)) = true; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i) names.push_back(Name(i));
    return names;
  }

 private:
  void Show() {
    // The new rows must be shown first, since the flags are sized by the model's count. Each flag
    // starts false, so no selection outlives a refill.
    model_.ShowPrepared();
    selected_.assign(static_cast<std::size_t>(model_.Count()), false);
  }

  EntryListModel model_{NameOrder::System()};
  std::vector<bool> selected_;
};

// A command run that records what the policy asks and stops or closes when
// told to.
class RecordingRun : public CommandRunView {
 public:
  // The calls go into the view's own vector, so the steps of the run and of the view stand in one
  // order. The run holds a reference, and the view has to outlive it.
  explicit RecordingRun(std::vector<std::string>& calls, int stop_after, bool close)
      : calls_(calls), stop_after_(stop_after), close_(close) {}
  void OpenProgress() override { calls_.push_back("OpenProgress"); }
  void ShowProgress(int number, int total, std::string_view name) override {
    calls_.push_back("ShowProgress " + std::to_string(number) + "/" + std::to_string(total) +
                     " " + std::string(name));
  }
  void HandleEvents() override {}
  // Asked once per entry: stop_after entries go through.
  bool StopRequested() const override { return stop_after_ >= 0 && ++asked_ > stop_after_; }
  void EntriesDone() override { calls_.push_back("EntriesDone"); }
  bool CloseRequested() const override { return close_; }

 private:
  std::vector<std::string>& calls_;
  int stop_after_;
  bool close_;
  mutable int asked_ = 0;
};

// Takes the place of a front end: the core calls it, it notes the calls worth checking in order,
// and it answers from the public members that a test sets beforehand.
class RecordingView : public MainWindowView {
 public:
  // The core takes the view in its constructor, so the way back can only be set afterwards. It
  // must be set before the first handler runs, as the rebuild and the file read use it.
  void Attach(MainWindowCore& core) { core_ = &core; }

  int ListModeIndex() const override { return mode_index; }
  void SetListModeIndex(int index) override {
    calls.push_back("SetListModeIndex " + std::to_string(index));
    mode_index = index;
  }
  std::string SelectedDrive() const override { return drive; }
  // As the directory list does: its rebuild raises its change event.
  void RebuildDirectoryList() override {
    // Noted before the event is raised, so that the reads it causes come after it in the list.
    calls.push_back("RebuildDirectoryList");
    core_->DirectoryListBox1Change();
  }
  EntryList& FileList() override { return list; }
  void ReadFileList() override {
    calls.push_back("ReadFileList");
    list.Read(core_->Shown());
  }
  std::string AskNumber() override {
    calls.push_back("AskNumber");
    return number;
  }
  std::unique_ptr<CommandRunView> BeginCommandRun() override {
    calls.push_back("BeginCommandRun");
    return std::make_unique<RecordingRun>(calls, stop_after, close_during_run);
  }
  void Close() override { calls.push_back("Close"); }

  std::vector<std::string> calls;
  int mode_index = 0;
  std::string drive;
  std::string number = "1";
  // A negative number lets every entry through.
  int stop_after = -1;
  bool close_during_run = false;
  ModelEntryList list;

 private:
  MainWindowCore* core_ = nullptr;
};

// Counts the entries of every command.
class CountingObserver : public ProgressObserver {
 public:
  void BeforeEntry(int done, int total, std::string_view) override {
    // The first number counts the entries finished before this one, so two entries give "0/2" and
    // "1/2".
    seen.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  std::vector<std::string> seen;
};

class MainWindowCoreTest : public ::testing::Test {
 protected:
  MainWindowCoreTest() : root_(fs::canonical(temp_.path()).string()) {
    temp_.MakeDir("shown/sub");
    temp_.MakeDir("shown/.hidden");
    temp_.MakeDir("other");
    temp_.Write("shown/p1.txt", "one");
    temp_.Write("shown/p2.txt", "two");
    temp_.Write("other/x.txt", "x");
  }

  // The window created in folder, with folders "shown" and "other" for drives.
  void Create(const std::string& folder = "shown") {
    // The directory, the view's link and its drive must be set before the two handlers run, which
    // read the folder as a front end's start does. The calls are cleared at the end, so a test
    // sees only its own; the core's run counters are not, and already stand at 1.
    fs::current_path(root_ + "/" + folder);
    core_ = std::make_unique<MainWindowCore>(view_, drives_, &observer_);
    view_.Attach(*core_);
    view_.drive = root_ + "/" + folder;
    core_->FormCreate();
    core_->DriveComboBox1Change();
    view_.calls.clear();
  }

  // The first member is built before anything changes the current directory and destroyed after
  // all the others.
  const ScopedCurrentDirectory saved_directory_;
  const TempDir temp_;
  const std::string root_;
  const MadeUpDrives drives_{{{root_ + "/shown", platform::DriveType::kFixed, "", ""},
                              {root_ + "/other", platform::DriveType::kFixed, "", ""}}};
  RecordingView view_;
  CountingObserver observer_;
  // Declared last and so destroyed first, because the core refers to the view, the drives and the
  // observer.
  std::unique_ptr<MainWindowCore> core_;
};

TEST_F(MainWindowCoreTest, StartingSetsFileModeAndReadsTheStartDirectoryOnce) {
  fs::current_path(root_ + "/shown");
  MainWindowCore core(view_, drives_, nullptr);
  view_.Attach(core);
  view_.drive = root_ + "/shown";
  // The core is built here by hand, as Create would clear the calls. Building it must ask nothing
  // of the view.
  EXPECT_THAT(view_.calls, IsEmpty());
  core.FormCreate();
  core.DriveComboBox1Change();
  // The selected drive is the one already shown, so the directory list is not rebuilt.
  EXPECT_THAT(view_.calls, ElementsAre("SetListModeIndex 0", "ReadFileList"));
  EXPECT_EQ(core.drive_change_runs(), 1);
  EXPECT_EQ(core.file_all_read_runs(), 1);
  EXPECT_EQ(core.Mode(), ListMode::kFile);
  EXPECT_THAT(view_.list.Names(), ElementsAre("p1.txt", "p2.txt"));
  EXPECT_EQ(core.Shown().Path(), root_ + "/shown");
}

TEST_F(MainWindowCoreTest, AnotherDriveRebuildsTheDirectoryListThenReadsTwice) {
  Create();
  view_.drive = root_ + "/other";
  core_->DriveComboBox1Change();
  // The first read comes from the change event that the rebuild raises, the second from the drive
  // handler itself. With the one from Create that makes three.
  EXPECT_THAT(view_.calls, ElementsAre("RebuildDirectoryList", "ReadFileList", "ReadFileList"));
  EXPECT_EQ(core_->drive_change_runs(), 2);
  EXPECT_EQ(core_->file_all_read_runs(), 3);
  EXPECT_EQ(core_->Shown().Path(), root_ + "/other");
  EXPECT_EQ(fs::current_path(), root_ + "/other");
  EXPECT_THAT(view_.list.Names(), ElementsAre("x.txt"));

  // Back: the directory last shown on that drive.
  view_.drive = root_ + "/shown";
  core_->DriveComboBox1Change();
  EXPECT_EQ(core_->Shown().Path(), root_ + "/shown");
}

TEST_F(MainWindowCoreTest, FolderModeListsEverySubdirectoryWithoutReadingFiles) {
  Create();
  view_.mode_index = 1;
  core_->ComboBox1Change();
  // The folder names are added to the list without ReadFileList, but the run still counts: Create,
  // this change and the directory change below make three.
  EXPECT_THAT(view_.calls, IsEmpty());
  EXPECT_THAT(view_.list.Names(), ElementsAre(".hidden", "sub"));
  view_.mode_index = 0;
  core_->DirectoryListBox1Change();
  EXPECT_THAT(view_.calls, ElementsAre("ReadFileList"));
  EXPECT_EQ(core_->file_all_read_runs(), 3);
}

TEST_F(MainWindowCoreTest, ACaseCommandRunsItsEntriesThenBothRefreshes) {
  Create();
  view_.list.SelectAll();
  core_->UpperBtnClick();
  // The entries are finished before the first refresh reads the list; the second refresh rebuilds
  // the directory list, whose event reads it again. So short a command opens no progress display.
  EXPECT_THAT(view_.calls, ElementsAre("BeginCommandRun", "EntriesDone", "ReadFileList",
                                       "RebuildDirectoryList", "ReadFileList"));
  EXPECT_THAT(observer_.seen, ElementsAre("0/2", "1/2"));
  EXPECT_THAT(view_.list.Names(), ElementsAre("P1.TXT", "P2.TXT"));

  // The refresh cleared the selection, so row 1 is the only one chosen and the other name keeps
  // its capitals.
  view_.list.Select(1);
  core_->LowerBtnClick();
  EXPECT_THAT(view_.list.Names(), ElementsAre("P1.TXT", "p2.txt"));
}

// A display that read the folder before the command still shows what the
// command changed.
TEST_F(MainWindowCoreTest, ACommandInsideADisplayThatHadReadTheFolderIsReadAgain) {
  Create();
  const ShownDirectory::Display display(core_->Shown());
  // This reads the folder inside the display, before the command changes the names.
  core_->DirectoryListBox1Change();
  view_.list.SelectAll();
  core_->UpperBtnClick();
  EXPECT_THAT(view_.list.Names(), ElementsAre("P1.TXT", "P2.TXT"));
}

TEST_F(MainWindowCoreTest, RenumberAsksTheNumberAndCopiesIntoTheWorkFolder) {
  Create();
  view_.list.SelectAll();
  view_.number = "10";
  core_->PMBtnClick();
  EXPECT_EQ(view_.calls.front(), "AskNumber");
  EXPECT_EQ(view_.calls.at(1), "BeginCommandRun");
  // The number is added to the one in the name: 10 turns p1 into p11 and p2 into p12. Reading p12
  // shows that the content came from p2.
  EXPECT_EQ(temp_.Names("shown/temp"), (std::set<std::string>{"p11.txt", "p12.txt"}));
  EXPECT_EQ(temp_.Read("shown/temp/p12.txt"), "two");
}

TEST_F(MainWindowCoreTest, AConversionErrorEndsTheCommandAndSkipsTheRefreshes) {
  Create();
  view_.list.SelectAll();
  view_.number = "x";
  EXPECT_THROW(core_->PMBtnClick(), ConversionError);
  // The number is converted only after the run has begun, so the exception leaves before
  // EntriesDone and before both refreshes.
  EXPECT_THAT(view_.calls, ElementsAre("AskNumber", "BeginCommandRun"));
}

TEST_F(MainWindowCoreTest, AStopEndsTheCommandBeforeTheNextEntryAndStillRefreshes) {
  Create();
  view_.list.SelectAll();
  view_.stop_after = 1;
  core_->UpperBtnClick();
  // The first entry is already renamed and stays so; a stop undoes nothing.
  EXPECT_EQ(temp_.Names("shown"), (std::set<std::string>{".hidden", "P1.TXT", "p2.txt", "sub"}));
  EXPECT_THAT(view_.calls, ElementsAre("BeginCommandRun", "EntriesDone", "ReadFileList",
                                       "RebuildDirectoryList", "ReadFileList"));
}

TEST_F(MainWindowCoreTest, ACloseDuringTheCommandClosesInsteadOfRefreshing) {
  Create();
  view_.list.SelectAll();
  view_.close_during_run = true;
  core_->UpperBtnClick();
  // Close takes the place of all three refresh calls.
  EXPECT_THAT(view_.calls, ElementsAre("BeginCommandRun", "EntriesDone", "Close"));
}

// A folder renamed away after it was listed, and another put at its path with
// the same names: each command acts on the listed folder, never the other.
struct SwapCase {
  const char* label;
  std::function<void(MainWindowCore&)> run;
  std::map<std::string, std::string> listed_after;  // below the renamed folder
};

// Joins the window fixture with the parameter, so each command runs on a folder and a core of its
// own.
class FolderSwapTest : public MainWindowCoreTest,
                       public ::testing::WithParamInterface<SwapCase> {};

TEST_P(FolderSwapTest, TheListedFolderIsActedOnAndTheOneInItsPlaceIsUntouched) {
  Create();
  view_.list.SelectAll();
  // The swap comes after the listing and the selection. The results must appear under the new
  // name, so the command cannot go by the path.
  fs::rename(root_ + "/shown", root_ + "/away");
  temp_.MakeDir("shown");
  temp_.Write("shown/p1.txt", "impostor one");
  temp_.Write("shown/p2.txt", "impostor two");
  const std::map<std::string, std::string> impostor = TempDir::TreeAt(root_ + "/shown");

  GetParam().run(*core_);

  EXPECT_EQ(TempDir::TreeAt(root_ + "/shown"), impostor);
  std::map<std::string, std::string> listed = TempDir::TreeAt(root_ + "/away");
  // The two subfolders from the fixture are taken out, so the cases need to name only the files
  // and the work folder.
  listed.erase("sub");
  listed.erase(".hidden");
  EXPECT_EQ(listed, GetParam().listed_after);
}

// Renumbering uses the view's default number 1, so the copies of p1 and p2 become p2 and p3 in the
// work folder while the listed files keep their names.
INSTANTIATE_TEST_SUITE_P(
    EachCommand, FolderSwapTest,
    ::testing::Values(
        SwapCase{"Upper", [](MainWindowCore& core) { core.UpperBtnClick(); },
                 {{"P1.TXT", "one"}, {"P2.TXT", "two"}}},
        SwapCase{"Renumber", [](MainWindowCore& core) { core.PMBtnClick(); },
                 {{"p1.txt", "one"},
                  {"p2.txt", "two"},
                  {"temp", TempDir::kFolder},
                  {"temp/p2.txt", "one"},
                  {"temp/p3.txt", "two"}}}),
    [](const ::testing::TestParamInfo<SwapCase>& param_info) { return param_info.param.label; });

// The listed folder removed and another put at its path: no command acts on
// anything, and the refresh after it reports the folder gone.
TEST_F(MainWindowCoreTest, AFolderRemovedAfterListingIsActedOnByNoCommand) {
  for (const bool renumber : {false, true}) {
    SCOPED_TRACE(renumber ? "renumber" : "upper case");
    // The second turn lists the folder that the first one put in place, which again holds two
    // files; a new core starts from it.
    Create();
    view_.list.SelectAll();
    fs::remove_all(root_ + "/shown");
    temp_.MakeDir("shown");
    temp_.Write("shown/p1.txt", "impostor one");
    temp_.Write("shown/p2.txt", "impostor two");
    const std::map<std::string, std::string> impostor = TempDir::TreeAt(root_ + "/shown");
    // Caught by hand and not with EXPECT_THROW, because the error's code is checked too.
    try {
      renumber ? core_->PMBtnClick() : core_->UpperBtnClick();
      ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
      EXPECT_EQ(error.code(), 2);
    }
    // Both entries were still gone through: the command does not break off at the first one, and
    // the error comes from the refresh.
    EXPECT_EQ(observer_.seen.size(), 2u);
    EXPECT_EQ(TempDir::TreeAt(root_ + "/shown"), impostor);
    // The observer belongs to the fixture and would otherwise count four entries after the second
    // turn.
    observer_.seen.clear();
    core_.reset();
  }
}

}  // namespace
}  // namespace tallyfix
