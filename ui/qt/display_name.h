// How a raw-byte name is shown on screen.
#ifndef TALLYFIX_UI_QT_DISPLAY_NAME_H_
#define TALLYFIX_UI_QT_DISPLAY_NAME_H_

#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

namespace tallyfix {

// Decodes names with one code set.
class NameDecoder {
 public:
  // code_set as the locale names it ("SHIFT_JIS", "UTF-8", ...); one the
  // system does not know decodes as UTF-8.
  explicit NameDecoder(const std::string& code_set);

  // The name decoded with the code set; a name not valid there is decoded
  // as UTF-8, bytes not valid there either showing as replacement
  // characters.
  QString Decode(std::string_view name) const;

 private:
  // Invalid where the code set decodes as UTF-8.
  mutable QStringDecoder decoder_;
};

// The name decoded by a NameDecoder for the locale's code set, the one the
// engine's code page comes from. For display and display order only, never
// for a file operation.
QString DisplayName(std::string_view name);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DISPLAY_NAME_H_
