// Both commands ask before each selected entry and stop cleanly when told.
#include "engine/command_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/case_commands.h"
#include "engine/renumber_command.h"
#include "support/temp_dir.h"
#include "support/vector_entry_list.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;
using ::testing::ElementsAre;

// One recorded question. The defaulted comparison checks all three fields, so one ElementsAre in
// the test pins the count, the total and the name together.
struct Asked {
  int done;
  int total;
  std::string name;
  bool operator==(const Asked&) const = default;
};

// Records every question and answers false from the entry stop_at on.
class RecordingProgress : public CommandProgress {
 public:
  explicit RecordingProgress(int stop_at) : stop_at_(stop_at) {}
  // The question is recorded before it is answered, so the refused entry is in asked too. With
  // stop_at 2 the answers for done 0, 1 and 2 are true, true and false, which leaves three records
  // but only two entries processed.
  bool BeforeEntry(int done, int total, std::string_view name) override {
    asked.push_back({done, total, std::string(name)});
    return done < stop_at_;
  }
  std::vector<Asked> asked;

 private:
  int stop_at_;
};

struct ProgressCase {
  const char* label;
  // Runs the command in the directory with every file of a1..d4 but b2 selected.
  std::function<void(const std::string&, const EntryList&, CommandProgress&)> run;
  // What the directory holds once the command stopped before its third entry.
  Names after_stop;
};

class CommandProgressTest : public testing::TestWithParam<ProgressCase> {
 protected:
  void SetUp() override {
    // Each file holds its own name, so the bytes of a copy tell which source it was made from.
    for (const char* name : {"a1", "b2", "c3", "d4"}) dir_.Write(name, name);
    saved_directory_ = fs::current_path();
    // ChangeCaseOfSelection is given no directory and works in the current one, so the fixture
    // must enter dir_ before the command runs and TearDown must go back.
    fs::current_path(dir_.path());
  }
  void TearDown() override { fs::current_path(saved_directory_); }

  TempDir dir_;
  fs::path saved_directory_;
  const VectorEntryList entries_{{{"a1", true}, {"b2", false}, {"c3", true}, {"d4", true}}};
};

TEST_P(CommandProgressTest, AsksBeforeEachSelectedEntryAndStopsBeforeTheRefusedOne) {
  // The limit lies far above the three selected entries, so this one never refuses.
  RecordingProgress all(1000);
  RecordingProgress stopping(2);
  TempDir other;
  for (const char* name : {"a1", "b2", "c3", "d4"}) other.Write(name, name);

  GetParam().run(dir_.path(), entries_, stopping);

  // The total is 3, not 4, because b2 is not selected, and it is neither asked about nor counted
  // in done.
  EXPECT_THAT(stopping.asked, ElementsAre(Asked{0, 3, "a1"}, Asked{1, 3, "c3"}, Asked{2, 3, "d4"}));
  EXPECT_EQ(dir_.Names(), GetParam().after_stop);
  // Only the renumber case leaves a temp folder. Starting from "1", a1 is copied as a2 and c3 as
  // c4, while d4 was refused and has no copy.
  if (dir_.Names().count("temp") != 0) {
    EXPECT_EQ(dir_.Names("temp"), (Names{"a2", "c4"}));
    EXPECT_EQ(dir_.Read("temp/c4"), "c3");
  }

  // The second run needs untouched files, and the current directory has to move along for the case
  // command.
  fs::current_path(other.path());
  GetParam().run(other.path(), entries_, all);
  EXPECT_EQ(all.asked.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandProgressTest,
    testing::Values(
        ProgressCase{"Upper",
                     [](const std::string&, const EntryList& entries, CommandProgress& progress) {
                       ChangeCaseOfSelection(entries, ListMode::kFile, CaseTarget::kUpper,
                                             progress);
                     },
                     {"A1", "b2", "C3", "d4"}},
        ProgressCase{"Renumber",
                     [](const std::string& directory, const EntryList& entries,
                        CommandProgress& progress) {
                       RenumberSelection(directory, entries, ListMode::kFile, "1", progress);
                     },
                     {"a1", "b2", "c3", "d4", "temp"}}),
    [](const testing::TestParamInfo<ProgressCase>& param_info) { return param_info.param.label; });

}  // namespace
}  // namespace tallyfix
