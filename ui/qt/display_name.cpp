#include "ui/qt/display_name.h"

#include <QByteArrayView>
#include <QChar>
#include <QLatin1String>

#include "platform/code_set.h"

namespace tallyfix {
namespace {

QString FromUtf8(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// ASCII decodes as UTF-8 does, and UTF-8 itself needs no converter.
bool DecodesAsUtf8(const std::string& code_set) {
  const QString bare =
      QString::fromLatin1(code_set).remove(QLatin1Char('-')).remove(QLatin1Char('_')).toUpper();
  return bare == QLatin1String("UTF8") || bare == QLatin1String("ANSIX3.41968");
}

}  // namespace

NameDecoder::NameDecoder(const std::string& code_set)
    : decoder_(DecodesAsUtf8(code_set)
                   ? QStringDecoder()
                   : QStringDecoder(code_set.c_str(),
                                    QStringConverter::Flag::Stateless |
                                        QStringConverter::Flag::ConvertInvalidToNull)) {}

QString NameDecoder::Decode(std::string_view name) const {
  if (!decoder_.isValid()) return FromUtf8(name);
  // No name or path holds a zero byte, so a zero in the text is an invalid
  // byte; a "/" put behind the bytes that does not come out means the
  // decoder dropped a cut-off last character. The decoder's own error flag
  // cannot tell: a reset does not clear it.
  std::string bytes(name);
  bytes += '/';
  QString text =
      decoder_.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!text.endsWith(QLatin1Char('/')) || text.contains(QChar(u'\0'))) return FromUtf8(name);
  text.chop(1);
  return text;
}

QString DisplayName(std::string_view name) {
  static const NameDecoder decoder(platform::LocaleCodeSet());
  return decoder.Decode(name);
}

}  // namespace tallyfix
