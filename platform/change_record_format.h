// The bytes of a change record: names of any length and any bytes, each
// written as "<length>:<bytes>", so a record is read back exactly.
#ifndef TALLYFIX_PLATFORM_CHANGE_RECORD_FORMAT_H_
#define TALLYFIX_PLATFORM_CHANGE_RECORD_FORMAT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/change_record.h"

namespace tallyfix::platform {

struct RecordContents {
  std::string folder;
  // What tells the folder from another one later put at its path.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // A later line for the same original name takes the place of an earlier one.
  std::vector<RecordedChange> changes;
};

std::string EncodeRecordHead(const std::string& folder, std::uint64_t device,
                             std::uint64_t inode);
std::string EncodeRecordedChange(const RecordedChange& change);

// Empty when the head is not whole; a last line cut short by a kill is left out.
std::optional<RecordContents> DecodeRecord(std::string_view text);

}  // namespace tallyfix::platform

#endif  // TALLYFIX_PLATFORM_CHANGE_RECORD_FORMAT_H_
