// How a raw-byte name is shown on screen.
#ifndef TALLYFIX_UI_DISPLAY_NAME_H_
#define TALLYFIX_UI_DISPLAY_NAME_H_

#include <QString>
#include <string_view>

namespace tallyfix {

// The name decoded from the locale's encoding; bytes not valid there show as
// replacement characters. For display and display order only, never for a
// file operation.
inline QString DisplayName(std::string_view name) {
  return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace tallyfix

#endif  // TALLYFIX_UI_DISPLAY_NAME_H_
