/*
 * Turns the text of the mount table into entries and picks out those that are drives. Parsing
 * splits each line and undoes its escapes; the selection then keeps one entry per mount point,
 * rules out system mounts and types the rest by file system, place and device. The file system is
 * not touched here: what the text cannot tell is asked through the caller's MountFacts. The order
 * of the tests matters, as an earlier one decides the type and spares later questions.
 */
#include "platform/mount_table.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/byte_text.h"

namespace tallyfix::platform {
namespace {

// Kernel and system file systems nobody keeps files on.
bool IsSystemType(std::string_view fs_type) {
  // The count is part of the type: a name added without raising it does not compile, and a count
  // set too high leaves empty names that match an empty type.
  static constexpr std::array<std::string_view, 23> kTypes = {
      "proc",     "sysfs",      "cgroup",   "cgroup2",    "devpts",    "devtmpfs",
      "mqueue",   "debugfs",    "tracefs",  "securityfs", "pstore",    "bpf",
      "autofs",   "squashfs",   "configfs", "fusectl",    "hugetlbfs", "binfmt_misc",
      "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs",  "nfsd"};
  return std::find(kTypes.begin(), kTypes.end(), fs_type) != kTypes.end();
}

// Container engines keep their layers and shared memory here.
bool IsSystemPlace(std::string_view mount_point) {
  // Has to come before the loop: removable media are mounted here, below the "/run" that the loop
  // rules out.
  if (IsAtOrBelow(mount_point, "/run/media")) return false;
  for (std::string_view place :
       {"/proc", "/sys", "/dev", "/run", "/var/lib/docker", "/var/lib/containers"}) {
    if (IsAtOrBelow(mount_point, place)) return true;
  }
  return false;
}

bool IsNetworkType(std::string_view fs_type) {
  static constexpr std::array<std::string_view, 12> kTypes = {
      "cifs", "smb3", "smbfs", "sshfs", "9p",        "afs",
      "ceph", "coda", "ncpfs", "davfs", "glusterfs", "lustre"};
  // FUSE volumes carry their program's name: "fuse.sshfs".
  static constexpr std::array<std::string_view, 7> kFusePrograms = {
      "sshfs", "s3fs", "rclone", "gcsfuse", "goofys", "curlftpfs", "glusterfs"};
  if (fs_type.starts_with("fuse.")) {
    fs_type.remove_prefix(5);
    // Returns either way, so a FUSE program missing from this list is not looked up among the
    // kernel's types.
    return std::find(kFusePrograms.begin(), kFusePrograms.end(), fs_type) != kFusePrograms.end();
  }
  // The prefix covers "nfs" and "nfs4". It also fits "nfsd", which DrivesFromMounts drops as a
  // system type before asking, except at the root.
  return fs_type.starts_with("nfs") ||
         std::find(kTypes.begin(), kTypes.end(), fs_type) != kTypes.end();
}

// Local file systems whose mounts name a pool's dataset, not a block device.
bool IsDatasetType(std::string_view fs_type) { return fs_type == "zfs"; }

// FUSE drivers of FAT and exFAT volumes read from an image or a device they
// open themselves, and views of a folder: no block device stands behind
// their mounts. bindfs names no type of its own ("fuse") but its source, the
// folder it shows.
bool IsFuseVolume(const MountEntry& mount) {
  static constexpr std::array<std::string_view, 4> kFusePrograms = {"fusefat", "exfat",
                                                                    "exfat-fuse", "bindfs"};
  std::string_view fs_type = mount.fs_type;
  // Accepts any plain "fuse" mount whose source is an absolute path, not bindfs alone.
  if (fs_type == "fuse") return mount.source.starts_with('/');
  if (!fs_type.starts_with("fuse.")) return false;
  fs_type.remove_prefix(5);
  return std::find(kFusePrograms.begin(), kFusePrograms.end(), fs_type) != kFusePrograms.end();
}

// Either sign is enough. Btrfs shows a device number with major 0 although its source is below
// /dev, while "8:1" counts whatever the source is called. An overlay with "0:45" has neither.
bool IsBlockDeviceMount(const MountEntry& mount) {
  return mount.source.starts_with("/dev/") || !mount.device.starts_with("0:");
}

}  // namespace

// The byte after the directory must be a slash, so "/media" does not hold "/mediathek". The
// directory is expected without a trailing slash; "/" has its own case because the byte after it
// is already part of a name.
bool IsAtOrBelow(std::string_view path, std::string_view directory) {
  if (directory == "/") return path.starts_with('/');
  return path == directory || (path.size() > directory.size() && path.starts_with(directory) &&
                               path[directory.size()] == '/');
}

std::string UnescapeOctal(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto is_octal = [&](std::size_t at) { return text[at] >= '0' && text[at] <= '7'; };
    // The length is tested first because is_octal reads without a bounds check. A backslash with
    // fewer than three bytes after it is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && is_octal(i + 1) && is_octal(i + 2) &&
        is_octal(i + 3)) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. "\400" would be 256, which no byte holds,
      // so its characters are kept. Output is not read again: "\134040" becomes the text "\040".
      const int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
      if (value < 256) {
        result.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    result.push_back(text[i]);
  }
  return result;
}

std::string UnescapeHex(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
        HexDigitValue(text[i + 2]) >= 0 && HexDigitValue(text[i + 3]) >= 0) {
      result.push_back(
          static_cast<char>(HexDigitValue(text[i + 2]) * 16 + HexDigitValue(text[i + 3])));
      // Three here and one from the loop step over the whole four-byte escape.
      i += 3;
      continue;
    }
    result.push_back(text[i]);
  }
  return result;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  for (const std::string_view line : SplitNonEmpty(text, '\n')) {
    // Split before unescaping; the other way round, a blank in a mount point would break it into
    // two fields.
    const std::vector<std::string_view> fields = SplitNonEmpty(line, ' ');
    // id, parent, device, root, mount point, options, optional fields..., "-",
    // type, source, super options.
    const auto separator = std::find(fields.begin(), fields.end(), "-");
    // The size test comes first, as begin() + 6 is not valid on a shorter list. In "36 35 8:1 /
    // /mnt rw shared:1 - ext4 /dev/sda1 rw" the separator is at 7 with four fields from there on.
    // Without a separator the distance to the end is 0 and the line is skipped.
    if (fields.size() < 6 || separator < fields.begin() + 6 || fields.end() - separator < 3) {
      continue;
    }
    mounts.push_back({std::string(fields[2]), UnescapeOctal(fields[4]), UnescapeOctal(separator[1]),
                      UnescapeOctal(separator[2])});
  }
  return mounts;
}

std::vector<Drive> DrivesFromMounts(const std::vector<MountEntry>& mounts,
                                    const MountFacts& facts) {
  // Assigning again under the same key lets a later mount replace the one it covers. The pointers
  // refer into mounts, which must not change while they are in use.
  std::map<std::string, const MountEntry*> top_mounts;
  for (const MountEntry& mount : mounts) top_mounts[mount.mount_point] = &mount;

  std::vector<Drive> drives;
  for (const auto& [mount_point, mount] : top_mounts) {
    const bool is_root = mount_point == "/";
    // The root skips these tests and is listed whatever its type, even an overlay.
    if (!is_root && (mount_point.empty() || mount_point[0] != '/' || IsSystemPlace(mount_point) ||
                     IsSystemType(mount->fs_type))) {
      continue;
    }
    Drive drive{mount_point, DriveType::kFixed, {}, {}};
    if (IsNetworkType(mount->fs_type)) {
      drive.type = DriveType::kNetwork;
      drive.connection = mount->source == "none" ? std::string() : mount->source;
      drive.label = facts.label(*mount);
      drives.push_back(std::move(drive));
      continue;
    }
    // The file system's type goes before the place, so a tmpfs below /media is still a RAM disk.
    // Whatever passes the whole chain without a match stays kFixed: the root, block devices,
    // datasets and FUSE volumes.
    if (mount->fs_type == "tmpfs" || mount->fs_type == "ramfs") {
      drive.type = DriveType::kRamDisk;
    } else if (mount->fs_type == "iso9660" || mount->fs_type == "udf") {
      drive.type = DriveType::kCdRom;
    } else if (IsAtOrBelow(mount_point, "/media") || IsAtOrBelow(mount_point, "/run/media") ||
               (IsBlockDeviceMount(*mount) && facts.on_removable_disk(*mount))) {
      drive.type = DriveType::kRemovable;
    } else if (!is_root && !IsBlockDeviceMount(*mount) && !IsDatasetType(mount->fs_type) &&
               !IsFuseVolume(*mount)) {
      // An overlay at "/mnt/x" with device "0:50" ends here.
      continue;
    }
    // Asked last, and never of a network mount: a stat there can hang.
    if (!is_root && !facts.mounts_a_directory(*mount)) continue;
    drive.label = facts.label(*mount);
    drives.push_back(std::move(drive));
  }
  return drives;
}

}  // namespace tallyfix::platform
