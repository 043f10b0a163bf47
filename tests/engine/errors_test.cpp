/*
 * Pins the exact texts of the engine's errors and the rule by which an error box ends them with a
 * full stop.
 */
#include "engine/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyfix {
namespace {

// Codes without a text of their own, zero and negative ones included, fall back to the general
// message with the number in brackets.
TEST(InOutErrorTest, MessageFollowsTheCode) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "ファイルが見つかりません"},
      {3, "不正なファイル名です"},
      {4, "オープンしたファイルが多すぎます"},
      {5, "ファイルへのアクセスが拒否されました"},
      {100, "ファイルの末尾以降を読み込みました"},
      {101, "ディスクがいっぱいです"},
      {106, "入力値が数値ではありません"},
      {21, "I/O エラー (21)"},
      {0, "I/O エラー (0)"},
      {-7, "I/O エラー (-7)"},
  };
  for (const auto& c : cases) {
    const InOutError error(c.code);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_STREQ(error.what(), c.message) << c.code;
  }
}

// Blanks around the text stay inside the quotes, and an empty text still gets its pair of quotes.
TEST(ConversionErrorTest, NamesTheWholeTextUnchanged) {
  EXPECT_STREQ(ConversionError("").what(), "'' は整数ではありません");
  EXPECT_STREQ(ConversionError(" 1.5 ").what(), "' 1.5 ' は整数ではありません");
}

// The last character's code decides against that of "." (46): "/" (47) and "7" (55) get a full
// stop, "-" (45) and ")" (41) do not, nor does "." itself. An empty message stays empty.
TEST(ErrorBoxTextTest, FullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"'' は整数ではありません", "'' は整数ではありません."},
      {"ファイルが見つかりません", "ファイルが見つかりません."},
      {"I/O エラー (21)", "I/O エラー (21)"},
      {"done.", "done."},
      {"wow!", "wow!"},
      {"a,", "a,"},
      {"ends with blank ", "ends with blank "},
      {"path/", "path/."},
      {"minus-", "minus-"},
      {"digit 7", "digit 7."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace tallyfix
