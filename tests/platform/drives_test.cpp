/*
 * Checks the way from mount table text to the list of drives a user is offered. ParseMountInfo
 * turns the text into MountEntry values, and DrivesFromMounts filters, types and sorts those,
 * asking a MountFacts for what the text cannot tell, so the tests on written-out tables need no
 * real devices. Two further tests read the running system's own table, one of them after mounting
 * FUSE volumes, and that one is skipped where a volume gives a reason for not being there. The
 * last test looks up paths among temporary folders.
 */
#include "platform/drives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/mount_table.h"
#include "platform/system_drives.h"
#include "support/made_up_drives.h"
#include "support/real_volumes.h"
#include "support/temp_dir.h"

namespace tallyfix::platform {

// GoogleTest finds this through the namespace of its argument, so it has to stay outside the
// unnamed namespace below, or failures would show a Drive as raw bytes. The type is printed as the
// number of its enumerator.
void PrintTo(const Drive& drive, std::ostream* out) {
  *out << "{" << drive.mount_point << ", type " << static_cast<int>(drive.type) << ", label '"
       << drive.label << "', connection '" << drive.connection << "'}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The first and last lines have no optional field before the lone dash and the second has two, so
// the type and source can only be found by looking for the dash, not by counting from the left.
// The line that does not parse is passed over without ending the read, and the last line counts
// although no newline closes it.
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
  // The doubled backslash puts \040 into the text, which is 4 * 8 = 32, a space.
  EXPECT_EQ(mounts[1].mount_point, "/media/my stick");
  EXPECT_EQ(mounts[1].fs_type, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  // Octal 134 is 64 + 24 + 4 = 92, the backslash itself; it must not be read again as the start of
  // another escape.
  EXPECT_EQ(mounts[2].mount_point, "/mnt/back\\slash");
  EXPECT_EQ(mounts[2].source, "host:/export");
}

// Each function undoes its own kind of escape and leaves the other kind as it stands, so every row
// gives the result of both for one input.
TEST(UnescapeTest, OctalAndHexEscapes) {
  struct Case {
    std::string escaped;
    std::string octal;
    std::string hex;
  };
  // An octal escape takes three digits and a hex one exactly two. In a\x20b\x2fc the letters after
  // the escapes are hex digits too, yet stay text: 0x20 gives the space, 0x2f the slash, and b and
  // c follow. An escape that is too short, as \04, or has a wrong digit, as \x2g, stays unchanged.
  // The last row yields three bytes that together are one UTF-8 character, so decoding goes byte
  // by byte.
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
  // Place and type both decide. The tmpfs on /run, /dev/shm and /sys/fs/cgroup is dropped while
  // the one on /tmp stays, and /run/media is kept although other places below /run are not. /data
  // is mounted twice, and the later line hides the earlier one as it does on the system. Device
  // 8:1 also appears twice, but hiding goes by mount point, so /home keeps its row.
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
  // The first two answers are both a bool, so their order in the braces matters: removable first,
  // then whether the mount point is a directory.
  const MountFacts facts{[](const MountEntry& mount) { return mount.device == "8:33"; },
                         [](const MountEntry& mount) { return mount.mount_point != "/etc/hosts"; },
                         [](const MountEntry& mount) {
                           // Each return spells out std::string because a lambda without a stated
                           // return type needs the same type from all its returns.
                           if (mount.device == "254:0") return std::string("root");
                           if (mount.device == "8:17") return std::string("STICK");
                           if (mount.device == "11:0") return std::string("Disc 1");
                           if (mount.device == "8:3") return std::string("Store");
                           return std::string();
                         }};
  // ElementsAre compares the whole list in order, so a mount that should be dropped fails the test
  // just by being there, and the rows must come sorted by mount point: /data precedes /home
  // although its lines come later. The facts call only 8:33 removable, so /mnt/usb is removable
  // through them, while /media/card and the STICK volume are so by their own lines. /data has the
  // label of 8:3, which shows that the btrfs line won. Network mounts carry their source as the
  // connection, except the 9p one, whose source is the word none.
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

// Lines as real systems print them, each read as a mount table of its own:
// the volumes a person picks are kept, typed; pseudo and system mounts are not.
TEST(DrivesFromMountsTest, RealMountInfoLines) {
  // Since every line is parsed alone, no other mount can hide it or change its result.
  struct Case {
    std::string line;
    // Without a value, the line must give no drive at all.
    std::optional<Drive> drive;
  };
  // A FUSE mount is judged by the part after the dot: sshfs, s3fs and rclone are network drives
  // with their source as the connection, while fusefat, exfat and bindfs are typed like local
  // volumes and show no connection. The place still counts: the bindfs view on /mnt/view is kept
  // and the one below /run/user is dropped, and the exfat image below /media is removable while
  // the fuseblk one on /mnt is fixed.
  const std::vector<Case> cases = {
      {"90 25 0:48 / /home rw,relatime shared:48 - zfs rpool/USERDATA/home_x1y2z3 "
       "rw,xattr,posixacl",
       Drive{"/home", DriveType::kFixed, "", ""}},
      {"91 25 0:49 / /srv/tank rw,noatime shared:49 - zfs tank/media rw,xattr,noacl",
       Drive{"/srv/tank", DriveType::kFixed, "", ""}},
      {"62 29 0:26 /@home /home rw,relatime shared:30 - btrfs /dev/nvme0n1p2 "
       "rw,ssd,space_cache=v2,subvolid=257,subvol=/@home",
       Drive{"/home", DriveType::kFixed, "", ""}},
      {"120 29 0:52 / /home/ann/remote rw,nosuid,nodev,relatime shared:70 - fuse.sshfs "
       "ann@host:/srv rw,user_id=1000,group_id=1000",
       Drive{"/home/ann/remote", DriveType::kNetwork, "", "ann@host:/srv"}},
      {"121 29 0:53 / /mnt/bucket rw,nosuid,nodev,relatime shared:71 - fuse.s3fs s3fs "
       "rw,user_id=0,group_id=0,allow_other",
       Drive{"/mnt/bucket", DriveType::kNetwork, "", "s3fs"}},
      {"122 29 0:54 / /home/ann/gdrive rw,nosuid,nodev,relatime shared:72 - fuse.rclone gdrive: "
       "rw,user_id=1000,group_id=1000",
       Drive{"/home/ann/gdrive", DriveType::kNetwork, "", "gdrive:"}},
      {"123 29 0:55 / /mnt/nas rw,relatime shared:73 - cifs //nas/photos "
       "rw,vers=3.1.1,cache=strict,username=ann,uid=1000",
       Drive{"/mnt/nas", DriveType::kNetwork, "", "//nas/photos"}},
      {"124 29 8:33 / /media/ann/CAMERA rw,nosuid,nodev,relatime shared:74 - vfat /dev/sdc1 "
       "rw,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,shortname=mixed,errors=remount-ro",
       Drive{"/media/ann/CAMERA", DriveType::kRemovable, "", ""}},
      // FAT and exFAT images through their FUSE drivers, and folder views.
      {"46 28 0:41 / /tmp/fat rw,nosuid,nodev,relatime - fuse.fusefat fusefat "
       "rw,user_id=0,group_id=0",
       Drive{"/tmp/fat", DriveType::kFixed, "", ""}},
      {"47 28 7:0 / /mnt/exfat rw,nosuid,nodev,relatime - fuseblk /dev/loop0 "
       "rw,user_id=0,group_id=0,default_permissions,allow_other,blksize=4096",
       Drive{"/mnt/exfat", DriveType::kFixed, "", ""}},
      {"130 29 0:56 / /media/ann/STICK rw,nosuid,nodev,relatime shared:75 - fuse.exfat "
       "/home/ann/stick.img rw,user_id=1000,group_id=1000",
       Drive{"/media/ann/STICK", DriveType::kRemovable, "", ""}},
      {"48 28 0:42 / /home/ann/view rw,nosuid,nodev,relatime - fuse /srv/photos "
       "rw,user_id=0,group_id=0,default_permissions,allow_other",
       Drive{"/home/ann/view", DriveType::kFixed, "", ""}},
      {"131 29 0:57 / /mnt/view rw,nosuid,nodev,relatime shared:76 - fuse.bindfs /srv/photos "
       "rw,user_id=0,group_id=0,default_permissions,allow_other",
       Drive{"/mnt/view", DriveType::kFixed, "", ""}},
      {"22 29 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw", std::nullopt},
      {"21 29 0:20 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw", std::nullopt},
      {"26 21 0:24 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 "
       "rw,nsdelegate,memory_recursiveprot",
       std::nullopt},
      {"35 26 0:31 / /sys/fs/cgroup/memory rw,nosuid,nodev,noexec,relatime shared:15 - cgroup "
       "cgroup rw,memory",
       std::nullopt},
      {"300 29 0:60 / /var/lib/docker/overlay2/0f3c9a/merged rw,relatime shared:150 - overlay "
       "overlay rw,lowerdir=/var/lib/docker/overlay2/l/ABC:/var/lib/docker/overlay2/l/DEF,"
       "upperdir=/var/lib/docker/overlay2/0f3c9a/diff,workdir=/var/lib/docker/overlay2/0f3c9a/work",
       std::nullopt},
      {"301 29 0:61 / /var/lib/docker/containers/7e1f/mounts/shm rw,nosuid,nodev,noexec,relatime "
       "shared:151 - tmpfs shm rw,size=65536k",
       std::nullopt},
      {"302 29 0:62 / /var/lib/containers/storage/overlay/5d2e/merged rw,relatime - overlay "
       "overlay rw,lowerdir=/var/lib/containers/storage/overlay/l/GHI,"
       "upperdir=/var/lib/containers/storage/overlay/5d2e/diff",
       std::nullopt},
      {"30 29 7:1 / /snap/core22/1122 ro,nodev,relatime shared:16 - squashfs /dev/loop1 "
       "ro,errors=continue",
       std::nullopt},
      {"500 27 0:70 / /run/user/1000 rw,nosuid,nodev,relatime shared:300 - tmpfs tmpfs "
       "rw,size=1632548k,nr_inodes=408137,mode=700,uid=1000,gid=1000",
       std::nullopt},
      {"28 27 0:25 / /run/lock rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs "
       "rw,size=5120k",
       std::nullopt},
      {"501 500 0:71 / /run/user/1000/doc rw,nosuid,nodev,relatime shared:301 - fuse.portal "
       "portal rw,user_id=1000,group_id=1000",
       std::nullopt},
      {"40 29 0:35 / /var/lib/lxcfs rw,nosuid,nodev,relatime shared:20 - fuse.lxcfs lxcfs "
       "rw,user_id=0,group_id=0,allow_other",
       std::nullopt},
      // Rootless containers' layers, snaps, and a folder view below /run.
      {"310 29 0:63 / /home/ann/.local/share/containers/storage/overlay/9a1b/merged "
       "rw,nodev,noatime - fuse.fuse-overlayfs fuse-overlayfs rw,user_id=1000,group_id=1000",
       std::nullopt},
      {"311 29 0:64 / /snap/hello/20 ro,nodev,relatime - fuse.snapfuse snapfuse ro", std::nullopt},
      {"312 27 0:65 / /run/user/1000/view rw,nosuid,nodev - fuse.bindfs /srv/photos rw",
       std::nullopt},
      {"41 29 0:36 / /proc/sys/fs/binfmt_misc rw,relatime shared:21 - autofs systemd-1 "
       "rw,fd=29,pgrp=1,timeout=0,minproto=5,maxproto=5,direct",
       std::nullopt},
  };
  // These facts are the same for every line: nothing is removable, everything is a directory and
  // nothing has a label. What differs between the rows therefore comes from the line alone, such
  // as CAMERA being removable.
  const MountFacts facts{[](const MountEntry&) { return false; },
                         [](const MountEntry&) { return true; },
                         [](const MountEntry&) { return std::string(); }};
  for (const Case& c : cases) {
    const std::vector<Drive> drives = DrivesFromMounts(ParseMountInfo(c.line), facts);
    if (c.drive) {
      EXPECT_THAT(drives, ElementsAre(*c.drive)) << c.line;
    } else {
      EXPECT_THAT(drives, IsEmpty()) << c.line;
    }
  }
}

// The line for / would be dropped twice over elsewhere, for its overlay type and because the facts
// deny that it is a directory, yet it stays as a fixed drive. This is what a container shows as
// its root. The row is not made up, though: an empty table gives an empty list.
TEST(DrivesFromMountsTest, RootAlwaysHasARow) {
  const MountFacts facts{[](const MountEntry&) { return false; },
                         [](const MountEntry&) { return false; },
                         [](const MountEntry&) { return std::string(); }};
  EXPECT_THAT(DrivesFromMounts(ParseMountInfo("1 0 0:30 / / rw - overlay overlay rw\n"), facts),
              ElementsAre(Drive{"/", DriveType::kFixed, "", ""}));
  EXPECT_THAT(DrivesFromMounts(ParseMountInfo(""), facts), IsEmpty());
}

// Runs on whatever machine executes it, so it checks only what holds on every system rather than
// an exact list.
TEST(ReadDrivesTest, TheMountTableHasTheRootDrive) {
  // The list is kept by value because the SystemDrives object it is taken from ends with this
  // statement.
  const std::vector<Drive> drives = SystemDrives().Drives();
  ASSERT_FALSE(drives.empty());
  // The root sorts first because / is the beginning of every other absolute mount point.
  EXPECT_EQ(drives.front().mount_point, "/");
  std::set<std::string> mount_points;
  for (const Drive& drive : drives) {
    // The second member of insert's result is false when the value was already in the set, so a
    // mount point listed twice fails here.
    EXPECT_TRUE(mount_points.insert(drive.mount_point).second) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/proc")) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/sys")) << drive.mount_point;
    EXPECT_FALSE(drive.mount_point.starts_with("/dev")) << drive.mount_point;
  }
  EXPECT_EQ(SystemDrives().DriveOfPath("/"), "/");
}

// An empty folder below /run, where the system keeps its own mounts.
class SystemPlaceFolder {
 public:
  // mkdtemp writes the chosen name over the six X characters, so it needs a writable array and not
  // a string literal. When the folder cannot be made, for instance without the right to write to
  // /run, the path stays empty and the test has to check for that.
  SystemPlaceFolder() {
    char name[] = "/run/tallyfix-test-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  // A copy would remove the same folder a second time.
  SystemPlaceFolder(const SystemPlaceFolder&) = delete;
  SystemPlaceFolder& operator=(const SystemPlaceFolder&) = delete;
  // rmdir removes only an empty folder and fails on one that is still a mount point, so a view
  // mounted here has to be gone before this runs.
  ~SystemPlaceFolder() {
    if (!path_.empty()) rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The volumes the real FUSE drivers mount, typed as findmnt lists them, are
// offered as every other volume is; the same view below /run is not.
TEST(ReadDrivesTest, FuseFatAndExfatVolumesAndFolderViewsAreDrives) {
  const ImageVolume fat(ImageVolume::Kind::kFat32);
  const ImageVolume exfat(ImageVolume::Kind::kExfat);
  const TempDir shown;
  const TempDir view_point;
  const FolderView view(FolderView::Kind::kBindfs, shown.path(), view_point.path());
  // Declared before the view that is mounted on it: locals are destroyed in reverse order, so
  // system_view goes first and this folder can then be removed. The same holds for the two
  // temporary folders and view above.
  const SystemPlaceFolder system_place;
  // This has to stop the test before the next line, which would otherwise hand an empty path to
  // the mount. Unlike a volume with a reason, it counts as a failure and not as a skip.
  ASSERT_FALSE(system_place.path().empty()) << "cannot make a folder below /run";
  const FolderView system_view(FolderView::Kind::kBindfs, shown.path(), system_place.path());
  for (const std::string& reason :
       {fat.reason(), exfat.reason(), view.reason(), system_view.reason()}) {
    // One volume that is not there skips the whole test, since GTEST_SKIP returns from the test
    // body and not just from the loop.
    if (!reason.empty()) GTEST_SKIP() << reason;
  }
  struct Case {
    std::string mount_point;
    // More than one type is accepted where the listed name may vary, as with fuseblk and
    // fuse.exfat.
    std::set<std::string> fs_types;  // as findmnt lists the mount
    bool offered;
  };
  const std::vector<Case> cases = {
      {fat.path(), {"fuse.fusefat"}, true},
      {exfat.path(), {"fuseblk", "fuse.exfat"}, true},
      {view_point.path(), {"fuse", "fuse.bindfs"}, true},
      {system_place.path(), {"fuse", "fuse.bindfs"}, false},
  };
  // Read once, after all four mounts are in place; a list read earlier would lack them.
  const std::vector<Drive> drives = ReadSystemDrives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mount_point);
    std::string fs_type;
    // With --mountpoint, findmnt reports only a mount on exactly this folder, not the file system
    // that holds it, and -n leaves out the heading so that the output is the type alone.
    ASSERT_TRUE(
        RunProgram({"findmnt", "-n", "-o", "FSTYPE", "--mountpoint", c.mount_point}, &fs_type));
    // The output ends in a newline, and "fuseblk\n" would match no entry of the set.
    while (!fs_type.empty() && (fs_type.back() == '\n' || fs_type.back() == ' ')) {
      fs_type.pop_back();
    }
    // Makes sure that the intended mount is really there. Without it, the case that must not be
    // offered would also pass if nothing were mounted.
    EXPECT_TRUE(c.fs_types.contains(fs_type)) << fs_type;
    // The mount table lists resolved paths, while the temporary folder may be reached through a
    // symbolic link.
    const std::string mount_point = std::filesystem::canonical(c.mount_point).string();
    const auto found = std::find_if(drives.begin(), drives.end(), [&](const Drive& drive) {
      return drive.mount_point == mount_point;
    });
    if (c.offered) {
      // Has to end the test on failure, because the next line dereferences the iterator.
      ASSERT_NE(found, drives.end());
      // The extra parentheses keep the macro from splitting its arguments at the commas inside the
      // braces.
      EXPECT_EQ(*found, (Drive{mount_point, DriveType::kFixed, "", ""}));
    } else {
      EXPECT_EQ(found, drives.end());
    }
  }
}

// Temporary folders act as drives.
TEST(MadeUpDrivesTest, DriveOfPathTakesTheLongestHoldingMountPoint) {
  TempDir temp;
  temp.MakeDir("a/deep/er");
  temp.MakeDir("ab/x");
  temp.MakeDir("b");
  // Resolved up front so that the expected mount points match even where the temporary folder lies
  // behind a symbolic link.
  const std::string base = std::filesystem::canonical(temp.path()).string();
  const std::string a = base + "/a";
  const std::string ab = base + "/ab";
  const std::string b = base + "/b";
  // Handed over out of order on purpose of the check below: b comes first here, but a must be the
  // front of the list.
  const MadeUpDrives drives({{b, DriveType::kFixed, "", ""},
                             {a, DriveType::kFixed, "", ""},
                             {ab, DriveType::kRemovable, "", ""}});
  ASSERT_EQ(drives.Drives().size(), 3u);
  EXPECT_EQ(drives.Drives().front().mount_point, a);
  EXPECT_EQ(drives.DriveOfPath(a), a);
  EXPECT_EQ(drives.DriveOfPath(a + "/deep/er"), a);
  // The text of this path begins with the path of a as well as that of ab, and the answer must be
  // ab.
  EXPECT_EQ(drives.DriveOfPath(ab + "/x"), ab);
  EXPECT_EQ(drives.DriveOfPath(b), b);
  // The folder lies above all three mount points, so none of them holds it.
  EXPECT_EQ(drives.DriveOfPath(base), "");
}

}  // namespace
}  // namespace tallyfix::platform
