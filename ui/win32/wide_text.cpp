/*
 * Converts text by calling the system twice, first without a buffer to learn the length, then to
 * fill a string of just that size.
 */
#include "ui/win32/wide_text.h"

#include <windows.h>

namespace tallyfix {
namespace {

std::wstring Widen(UINT code_page, std::string_view text) {
  // The system calls treat a size of zero as an error, so empty text returns early.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The explicit size means that no terminating null is needed or counted: the three UTF-8 bytes
  // of "あ" give a length of 1.
  const int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return Widen(CP_UTF8, text); }

std::wstring WideFromAnsi(std::string_view name) { return Widen(CP_ACP, name); }

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace tallyfix
