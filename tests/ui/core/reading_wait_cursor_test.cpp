// When a directory reading turns the wait cursor and gives the old one back.
#include "ui/core/reading_wait_cursor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallyfix {
namespace {

// Each case is one reading: `placed` is fed in order, and the two strings are the callback log
// before and after the cursor object ends.
struct ReadingCase {
  const char* label;
  // Positions count from zero, so 100 is the 101st entry: 98 and 99 leave the log empty, position
  // 100 turns the cursor, and 101 or 5000 after it adds no second turn.
  std::vector<std::size_t> placed;
  // What happened to the cursor while the entries were placed, then in all.
  std::string while_reading;
  std::string after;
};

class ReadingWaitCursorTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingWaitCursorTest, TurnsOnceAtPosition100AndRestoresAtTheEnd) {
  // Declared outside the block because the cursor's end appends "restore " and the last check
  // reads it afterwards.
  std::string events;
  {
    ReadingWaitCursor cursor([&] { events += "turn "; }, [&] { events += "restore "; });
    for (const std::size_t position : GetParam().placed) cursor.EntryPlaced(position);
    EXPECT_EQ(events, GetParam().while_reading);
  }
  EXPECT_EQ(events, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingWaitCursorTest,
    testing::Values(ReadingCase{"Empty", {}, "", ""},
                    ReadingCase{"Hundred", {0, 1, 98, 99}, "", ""},
                    ReadingCase{"HundredAndOne", {0, 99, 100}, "turn ", "turn restore "},
                    ReadingCase{"Long", {99, 100, 101, 5000}, "turn ", "turn restore "}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return info.param.label; });

TEST(ReadingWaitCursorFailureTest, RestoresTheCursorWhenTheReadingFails) {
  std::string events;
  try {
    // Unwinding destroys the cursor before the handler is entered, so the restore is already
    // logged when the check after the try block runs.
    ReadingWaitCursor cursor([&] { events += "turn "; }, [&] { events += "restore "; });
    cursor.EntryPlaced(100);
    throw std::runtime_error("reading failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(events, "turn restore ");
}

}  // namespace
}  // namespace tallyfix
