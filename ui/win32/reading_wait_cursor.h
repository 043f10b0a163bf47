// The wait cursor while a long directory reading runs.
#ifndef TALLYFIX_UI_WIN32_READING_WAIT_CURSOR_H_
#define TALLYFIX_UI_WIN32_READING_WAIT_CURSOR_H_

#include <windows.h>

#include <cstddef>

namespace tallyfix {

// Turns the cursor into the wait cursor once an entry is placed at position
// 100 (counted from 0), and restores the one in force before when the
// reading ends, also by an error.
class ReadingWaitCursor {
 public:
  static constexpr std::size_t kWaitPosition = 100;

  ReadingWaitCursor() = default;
  ~ReadingWaitCursor();
  ReadingWaitCursor(const ReadingWaitCursor&) = delete;
  ReadingWaitCursor& operator=(const ReadingWaitCursor&) = delete;

  void EntryPlaced(std::size_t position);

 private:
  bool waiting_ = false;
  HCURSOR before_ = nullptr;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_READING_WAIT_CURSOR_H_
