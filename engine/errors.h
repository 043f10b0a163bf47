// The two errors the program reports in its error box, and the box's text rule.
#ifndef TALLYFIX_ENGINE_ERRORS_H_
#define TALLYFIX_ENGINE_ERRORS_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyfix {

// A text that is not a signed 32-bit integer: "'<text>' は整数ではありません".
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);

 protected:
  struct WholeMessage {};
  ConversionError(WholeMessage, const std::string& message);
};

// A renumbered value that no longer fits a signed 32-bit integer. It stops a
// command exactly as a conversion error does.
class SumOutOfRangeError : public ConversionError {
 public:
  SumOutOfRangeError(std::string_view digit_run, std::string_view delta_text);
};

// The system refused a change of the current directory; the message follows
// the Windows error code.
class InOutError : public std::runtime_error {
 public:
  explicit InOutError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// The message as the error box shows it: a full stop is added when the last
// character sorts after "." by byte value.
std::string ErrorBoxText(std::string_view message);

}  // namespace tallyfix

#endif  // TALLYFIX_ENGINE_ERRORS_H_
