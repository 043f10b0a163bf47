/*
 * Switches the cursor at most once per object, so before_ keeps the cursor from before the
 * reading.
 */
#include "ui/win32/reading_wait_cursor.h"

namespace tallyfix {

ReadingWaitCursor::~ReadingWaitCursor() {
  if (waiting_) SetCursor(before_);
}

void ReadingWaitCursor::EntryPlaced(std::size_t position) {
  if (waiting_ || position < kWaitPosition) return;
  before_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  waiting_ = true;
}

}  // namespace tallyfix
