#include "platform/drives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/mount_table.h"
#include "support/made_up_drives.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {

void PrintTo(const Drive& drive, std::ostream* out) {
  *out << "{" << drive.mount_point << ", type " << static_cast<int>(drive.type) << ", label '"
       << drive.label << "', connection '" << drive.connection << "'}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ParseMountInfoTest, ReadsFieldsAroundOptionalOnesAndUndoesEscapes) {
  const std::vector<MountEntry> mounts = ParseMountInfo(
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "90 27 8:17 / /media/my\\040stick rw shared:40 master:2 - vfat /dev/sdb1 rw\n"
      "not a mount line\n"
      "91 27 0:50 /sub /mnt/back\\134slash rw - nfs4 host:/export rw");
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].device, "254:0");
  EXPECT_EQ(mounts[0].mount_point, "/");
  EXPECT_EQ(mounts[0].fs_type, "ext4");
  EXPECT_EQ(mounts[0].source, "/dev/vda");
  EXPECT_EQ(mounts[1].mount_point, "/media/my stick");
  EXPECT_EQ(mounts[1].fs_type, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[2].mount_point, "/mnt/back\\slash");
  EXPECT_EQ(mounts[2].source, "host:/export");
}

TEST(UnescapeTest, OctalAndHexEscapes) {
  struct Case {
    std::string escaped;
    std::string octal;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"plain", "plain", "plain"},
      {"a\\040b", "a b", "a\\040b"},
      {"a\\x20b\\x2fc", "a\\x20b\\x2fc", "a b/c"},
      {"tab\\011end", "tab\tend", "tab\\011end"},
      {"short\\04", "short\\04", "short\\04"},
      {"bad\\x2g", "bad\\x2g", "bad\\x2g"},
      {"\\xe3\\x83\\x87", "\\xe3\\x83\\x87", "\xe3\x83\x87"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnescapeOctal(c.escaped), c.octal) << c.escaped;
    EXPECT_EQ(UnescapeHex(c.escaped), c.hex) << c.escaped;
  }
}

// A mount table with one line per rule; the made-up facts mark the disk of
// 8:16 removable, the bound file as not a directory, and give labels by device.
TEST(DrivesFromMountsTest, FiltersAndTypesEveryKindOfMount) {
  const std::string text =
      "1 0 254:0 / / rw - ext4 /dev/vda rw\n"
      "2 1 0:20 / /proc rw - proc proc rw\n"
      "3 1 0:21 / /sys rw - sysfs sysfs rw\n"
      "4 3 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
      "5 1 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
      "6 5 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
      "7 1 0:24 / /run rw - tmpfs tmpfs rw\n"
      "8 7 0:40 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
      "9 1 8:17 / /run/media/ann/STICK rw - vfat /dev/sdb1 rw\n"
      "10 1 8:1 / /home rw - ext4 /dev/sda1 rw\n"
      "11 1 0:41 / /tmp rw - tmpfs tmpfs rw\n"
      "12 1 0:42 / /mnt/ram rw - ramfs ramfs rw\n"
      "13 1 11:0 / /mnt/cd rw - iso9660 /dev/sr0 ro\n"
      "14 1 11:0 / /mnt/dvd rw - udf /dev/sr0 ro\n"
      "15 1 0:50 / /mnt/share rw - cifs //Server/Share rw\n"
      "16 1 0:51 / /mnt/nfs rw - nfs4 host:/export rw\n"
      "17 1 0:52 / /mnt/ssh rw - fuse.sshfs ann@host:/ rw\n"
      "18 1 0:53 / /mnt/host rw - 9p none rw\n"
      "19 1 7:0 / /snap/core/1 rw - squashfs /dev/loop0 ro\n"
      "20 1 0:54 / /mnt/auto rw - autofs systemd-1 rw\n"
      "21 1 8:33 / /mnt/usb rw - ext4 /dev/sdc1 rw\n"
      "22 1 0:55 / /media/card rw - exfat /dev/mmcblk0p1 rw\n"
      "23 1 8:2 /etc/hosts /etc/hosts rw - ext4 /dev/sda2 rw\n"
      "24 1 0:56 / /var/lib/docker/overlay rw - overlay overlay rw\n"
      "25 1 8:1 / /data rw - ext4 /dev/sda1 rw\n"
      "26 1 8:3 / /data rw - btrfs /dev/sda3 rw\n"
      "27 1 0:57 / /mnt/sp\\040ace rw - xfs /dev/sdd1 rw\n";
  const MountFacts facts{[](const MountEntry& mount) { return mount.device == "8:33"; },
                         [](const MountEntry& mount) { return mount.mount_point != "/etc/hosts"; },
                         [](const MountEntry& mount) {
                           if (mount.device == "254:0") return std::string("root");
                           if (mount.device == "8:17") return std::string("STICK");
                           if (mount.device == "11:0") return std::string("Disc 1");
                           if (mount.device == "8:3") return std::string("Store");
                           return std::string();
                         }};
  EXPECT_THAT(DrivesFromMounts(ParseMountInfo(text), facts),
              ElementsAre(Drive{"/", DriveType::kFixed, "root", ""},
                          Drive{"/data", DriveType::kFixed, "Store", ""},
                          Drive{"/home", DriveType::kFixed, "", ""},
                          Drive{"/media/card", DriveType::kRemovable, "", ""},
                          Drive{"/mnt/cd", DriveType::kCdRom, "Disc 1", ""},
                          Drive{"/mnt/dvd", DriveType::kCdRom, "Disc 1", ""},
                          Drive{"/mnt/host", DriveType::kNetwork, "", ""},
                          Drive{"/mnt/nfs", DriveType::kNetwork, "", "host:/export"},
                          Drive{"/mnt/ram", DriveType::kRamDisk, "", ""},
                          Drive{"/mnt/share", DriveType::kNetwork, "", "//Server/Share"},
                          Drive{"/mnt/sp ace", DriveType::kFixed, "", ""},
                          Drive{"/mnt/ssh", DriveType::kNetwork, "", "ann@host:/"},
                          Drive{"/mnt/usb", DriveType::kRemovable, "", ""},
                          Drive{"/run/media/ann/STICK", DriveType::kRemovable, "STICK", ""},
                          Drive{"/tmp", DriveType::kRamDisk, "", ""}));
}

TEST(DrivesFromMountsTest, RootAlwaysHasARow) {
  const MountFacts facts{[](const MountEntry&) { return false; },
                         [](const MountEntry&) { return false; },
                         [](const MountEntry&) { return std::string(); }};
  EXPECT_THAT(DrivesFromMounts(ParseMountInfo("1 0 0:30 / / rw - overlay overlay rw\n"), facts),
              ElementsAre(Drive{"/", DriveType::kFixed, "", ""}));
  EXPECT_THAT(DrivesFromMounts(ParseMountInfo(""), facts), IsEmpty());
}

TEST(ReadDrivesTest, TheMountTableHasTheRootDrive) {
  const std::vector<Drive> drives = SystemDrives().Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front().mount_point, "/");
  std::set<std::string> mount_points;
  for (const Drive& drive : drives) {
    EXPECT_TRUE(mount_points.insert(drive.mount_point).second) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/proc")) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/sys")) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/dev")) << drive.mount_point;
  }
  EXPECT_EQ(SystemDrives().DriveOfPath("/"), "/");
}

// Temporary folders act as drives.
TEST(MadeUpDrivesTest, DriveOfPathTakesTheLongestHoldingMountPoint) {
  TempDir temp;
  temp.MakeDir("a/deep/er");
  temp.MakeDir("ab/x");
  temp.MakeDir("b");
  const std::string base = std::filesystem::canonical(temp.path()).string();
  const std::string a = base + "/a";
  const std::string ab = base + "/ab";
  const std::string b = base + "/b";
  const MadeUpDrives drives({{b, DriveType::kFixed, "", ""},
                             {a, DriveType::kFixed, "", ""},
                             {ab, DriveType::kRemovable, "", ""}});
  ASSERT_EQ(drives.Drives().size(), 3u);
  EXPECT_EQ(drives.Drives().front().mount_point, a);
  EXPECT_EQ(drives.DriveOfPath(a), a);
  EXPECT_EQ(drives.DriveOfPath(a + "/deep/er"), a);
  EXPECT_EQ(drives.DriveOfPath(ab + "/x"), ab);
  EXPECT_EQ(drives.DriveOfPath(b), b);
  EXPECT_EQ(drives.DriveOfPath(base), "");
}

}  // namespace
}  // namespace tallyfix::platform
