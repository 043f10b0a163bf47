// The drive selector's rows and its drive, without a toolkit.
#ifndef TALLYFIX_UI_CORE_DRIVE_ROWS_H_
#define TALLYFIX_UI_CORE_DRIVE_ROWS_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/drives.h"

namespace tallyfix {

// A drive's row as raw bytes: its name ("c:" for "C:\", a mount point as it
// stands), then by its type the bracketed label or the network connection,
// labels and connections in lower case.
std::string DriveRowText(const platform::Drive& drive);

// The rows, built once, and the drive the selector holds.
class DriveSelection {
 public:
  // Starts on drive, before any row is built.
  explicit DriveSelection(std::string drive) : drive_(std::move(drive)) {}

  const std::string& Drive() const { return drive_; }
  const std::vector<platform::Drive>& Rows() const { return rows_; }
  // Takes the source's drives as the rows; the row of the drive held, -1
  // when it has none.
  int BuildRows(const platform::DriveSource& source);
  // The user picked row: how many change events that raises (2 for another
  // drive, 1 for the one held, 0 for no row).
  int Pick(int row);

 private:
  std::string drive_;
  std::vector<platform::Drive> rows_;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_DRIVE_ROWS_H_
