#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/copy_access.h"

namespace tallyfix::platform {
namespace {

constexpr char kAccessList[] = "system.posix_acl_access";
// The kernel's form of a list: a 4-byte version, then entries of a 2-byte
// tag, 2-byte permissions and a 4-byte id, little-endian.
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;
constexpr std::uint16_t kGroupObject = 0x04;
constexpr std::uint16_t kMask = 0x10;

std::uint16_t Little16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string ReadList(int file) {
  std::string list(256, '\0');
  ssize_t size = fgetxattr(file, kAccessList, list.data(), list.size());
  if (size < 0 && errno == ERANGE) {
    size = fgetxattr(file, kAccessList, nullptr, 0);
    if (size > 0) {
      list.resize(static_cast<std::size_t>(size));
      size = fgetxattr(file, kAccessList, list.data(), list.size());
    }
  }
  list.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return list;
}

}  // namespace

CopyAccess::CopyAccess(int source, unsigned source_mode)
    : mode_(source_mode & (S_IRWXU | S_IRWXG | S_IRWXO)), list_(ReadList(source)) {
  if (list_.size() < kHeaderSize || (list_.size() - kHeaderSize) % kEntrySize != 0) {
    list_.clear();
    return;
  }
  bool has_mask = false;
  unsigned group = (mode_ >> 3) & 07;
  for (std::size_t at = kHeaderSize; at < list_.size(); at += kEntrySize) {
    const std::uint16_t tag = Little16(list_, at);
    if (tag == kMask) has_mask = true;
    if (tag == kGroupObject) group = Little16(list_, at + 2) & 07;
  }
  if (has_mask) mode_ = (mode_ & ~static_cast<unsigned>(S_IRWXG)) | group << 3;
}

void CopyAccess::ApplyListTo(int copy) const {
  if (!list_.empty()) fsetxattr(copy, kAccessList, list_.data(), list_.size(), 0);
}

}  // namespace tallyfix::platform
