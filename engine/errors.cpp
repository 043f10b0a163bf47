/*
 * Composes the messages of the error classes and the text of the error box. Each constructor
 * finishes its message before handing it to std::runtime_error. SumOutOfRangeError derives from
 * ConversionError, so one handler catches both.
 */
#include "engine/errors.h"

#include <string>

namespace tallyfix {
namespace {

std::string InOutMessage(int code) {
  switch (code) {
    case 2: return "ファイルが見つかりません";
    case 3: return "不正なファイル名です";
    case 4: return "オープンしたファイルが多すぎます";
    case 5: return "ファイルへのアクセスが拒否されました";
    case 100: return "ファイルの末尾以降を読み込みました";
    case 101: return "ディスクがいっぱいです";
    case 106: return "入力値が数値ではありません";
    default: return "I/O エラー (" + std::to_string(code) + ")";
  }
}

// The text in single quotes, as the messages name it.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '\'').append(text).append(1, '\'');
  return quoted;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(Quoted(text).append(" は整数ではありません")) {}

// The tag selects this overload for a finished message; the public one would quote it and append
// its own ending.
ConversionError::ConversionError(WholeMessage, const std::string& message)
    : std::runtime_error(message) {}

SumOutOfRangeError::SumOutOfRangeError(std::string_view digit_run, std::string_view delta_text)
    : ConversionError(WholeMessage{}, Quoted(digit_run)
                                          .append(" に ")
                                          .append(Quoted(delta_text))
                                          .append(" を足すと整数の範囲を超えます")) {}

InOutError::InOutError(int code) : std::runtime_error(InOutMessage(code)), code_(code) {}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Without this return, size() - 1 below would wrap around.
  if (message.empty()) return text;
  // The last character is taken whole: step back over UTF-8 continuation bytes.
  std::size_t start = message.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(message[start]) & 0xC0) == 0x80) --start;
  // The comparison treats bytes as unsigned, so a character of several bytes sorts after "." and
  // gets the stop. "I/O エラー (32)" ends in ")", 0x29 against 0x2E, and stays as it is.
  if (message.substr(start) > ".") text += '.';
  return text;
}

}  // namespace tallyfix
