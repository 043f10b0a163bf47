// The drive selector's rows and the change events a pick raises, as every
// front end shows them.
#include "ui/core/drive_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/made_up_drives.h"

namespace tallyfix {
namespace {

using platform::Drive;
using platform::DriveType;

// The member what becomes part of the test's name, so it may hold only letters and digits.
struct RowCase {
  const char* what;
  Drive drive;
  std::string text;
};

class DriveRowTextTest : public testing::TestWithParam<RowCase> {};

// A removable drive shows its letter alone, even with a label. The others add the label in
// brackets, "C:\" with "Data" giving "c: [data]", and a network drive shows its connection instead
// when it has one. A root that is a path keeps its case.
TEST_P(DriveRowTextTest, ShowsTheNameThenTheLabelOrConnectionInLowerCase) {
  EXPECT_EQ(DriveRowText(GetParam().drive), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DriveRowTextTest,
    testing::Values(
        RowCase{"Removable", {"A:\\", DriveType::kRemovable, "DISK", ""}, "a:"},
        RowCase{"Fixed", {"C:\\", DriveType::kFixed, "Data", ""}, "c: [data]"},
        RowCase{"NoLabel", {"D:\\", DriveType::kCdRom, "", ""}, "d: []"},
        RowCase{"RamDisk", {"R:\\", DriveType::kRamDisk, "RAM", ""}, "r: [ram]"},
        RowCase{"Network",
                {"N:\\", DriveType::kNetwork, "X", "\\\\Server\\Share"},
                "n: \\\\server\\share"},
        RowCase{"NetworkWithoutPath", {"M:\\", DriveType::kNetwork, "Net", ""}, "m: [net]"},
        RowCase{"MountPoint", {"/media/Stick", DriveType::kFixed, "", ""}, "/media/Stick []"}),
    [](const testing::TestParamInfo<RowCase>& case_info) {
      return std::string(case_info.param.what);
    });

// BuildRows returns the row of the selection's drive, or -1 if it has none. Pick returns the
// number of change events: 1 for the row already chosen, 2 for another, and 0 for -1 or 2, which
// lie outside the two rows and leave the drive alone.
TEST(DriveSelectionTest, AnotherDriveRaisesTwoChangesItsOwnOneAndNoRowNone) {
  const MadeUpDrives drives(
      {{"C:\\", DriveType::kFixed, "", ""}, {"D:\\", DriveType::kFixed, "", ""}});
  DriveSelection selection("D:\\");
  EXPECT_EQ(selection.BuildRows(drives), 1);
  EXPECT_EQ(selection.Pick(1), 1);
  EXPECT_EQ(selection.Drive(), "D:\\");
  EXPECT_EQ(selection.Pick(0), 2);
  EXPECT_EQ(selection.Drive(), "C:\\");
  EXPECT_EQ(selection.Pick(-1), 0);
  EXPECT_EQ(selection.Pick(2), 0);
  EXPECT_EQ(selection.Drive(), "C:\\");
  EXPECT_EQ(DriveSelection("E:\\").BuildRows(drives), -1);
}

}  // namespace
}  // namespace tallyfix
