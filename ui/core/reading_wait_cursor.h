// The wait cursor while a long directory reading runs, for any toolkit.
#ifndef TALLYFIX_UI_CORE_READING_WAIT_CURSOR_H_
#define TALLYFIX_UI_CORE_READING_WAIT_CURSOR_H_

#include <cstddef>
#include <functional>

namespace tallyfix {

// Turns the cursor into the wait cursor once an entry is placed at position
// 100 (counted from 0), and restores the one in force before when the
// reading ends, also by an error. A short reading never changes it.
class ReadingWaitCursor {
 public:
  static constexpr std::size_t kWaitPosition = 100;

  // turn shows the wait cursor; restore puts back the one turn replaced.
  ReadingWaitCursor(std::function<void()> turn, std::function<void()> restore);
  ~ReadingWaitCursor();
  ReadingWaitCursor(const ReadingWaitCursor&) = delete;
  ReadingWaitCursor& operator=(const ReadingWaitCursor&) = delete;

  void EntryPlaced(std::size_t position);

 private:
  std::function<void()> turn_;
  std::function<void()> restore_;
  bool waiting_ = false;
};

}  // namespace tallyfix

#endif  // TALLYFIX_UI_CORE_READING_WAIT_CURSOR_H_
