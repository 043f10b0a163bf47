// Text for the system's wide (UTF-16) calls: captions and messages from
// UTF-8, names from the ANSI code page they are stored in.
#ifndef TALLYFIX_UI_WIN32_WIDE_TEXT_H_
#define TALLYFIX_UI_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace tallyfix {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// For display only: a name goes to a file operation as its bytes.
std::wstring WideFromAnsi(std::string_view name);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_WIDE_TEXT_H_
