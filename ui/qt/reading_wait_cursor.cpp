/*
 * Shows the wait cursor from the first entry placed at kWaitPosition or beyond until destruction,
 * pushing one override at most for the destructor to pop.
 */
#include "ui/qt/reading_wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace tallyfix {

ReadingWaitCursor::~ReadingWaitCursor() {
  if (waiting_) QApplication::restoreOverrideCursor();
}

void ReadingWaitCursor::EntryPlaced(std::size_t position) {
  if (waiting_ || position < kWaitPosition) return;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  waiting_ = true;
}

}  // namespace tallyfix
