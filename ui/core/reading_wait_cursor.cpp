/*
 * Pairs two callbacks through one flag, so the destructor restores only after a turn.
 */
#include "ui/core/reading_wait_cursor.h"

#include <utility>

namespace tallyfix {

ReadingWaitCursor::ReadingWaitCursor(std::function<void()> turn, std::function<void()> restore)
    : turn_(std::move(turn)), restore_(std::move(restore)) {}

ReadingWaitCursor::~ReadingWaitCursor() {
  if (waiting_) restore_();
}

void ReadingWaitCursor::EntryPlaced(std::size_t position) {
  if (waiting_ || position < kWaitPosition) return;
  turn_();
  // Set after turn_, so a turn that throws is not restored.
  waiting_ = true;
}

}  // namespace tallyfix
