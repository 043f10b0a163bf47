// The system's error box as the program shows it: stop icon, "OK", the title
// "Tallyfix" and the message with its full-stop rule, in any code page.
#include <gtest/gtest.h>

#include <string>

#include "engine/errors.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/wide_text.h"

namespace tallyfix::win32_test {
namespace {

struct SeenBox {
  std::wstring title;
  std::wstring text;
  bool stop_icon = false;
};

// A callback of the system's calling convention, which a lambda lacks on
// 32-bit Windows.
BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM result) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

HWND OpenBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeVisibleDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Reads the box that is open, then presses its "OK".
SeenBox ReadAndAcknowledge() {
  SeenBox seen;
  const HWND box = OpenBox();
  if (box == nullptr) return seen;
  seen.title = WindowText(box);
  seen.text = WindowText(GetDlgItem(box, 0xFFFF));
  const HICON stop = LoadIconW(nullptr, IDI_HAND);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop) {
      seen.stop_icon = true;
    }
  }
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return seen;
}

struct BoxCase {
  const char* what;
  std::string message;
  std::wstring text;
};

class ErrorBoxWin32Test : public testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBoxWin32Test, ShowsTheExactTextWithTheStopIconUnderTheTitle) {
  Probe probe;
  SeenBox seen;
  probe.Post([&] { seen = ReadAndAcknowledge(); });
  SystemServices().error_box.Show(nullptr, WideFromUtf8(ErrorBoxText(GetParam().message)));
  EXPECT_EQ(seen.title, L"Tallyfix");
  EXPECT_EQ(seen.text, GetParam().text);
  EXPECT_TRUE(seen.stop_icon);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxWin32Test,
    testing::Values(BoxCase{"Conversion", ConversionError("abc").what(),
                            L"'abc' は整数ではありません."},
                    BoxCase{"EmptyText", ConversionError("").what(), L"'' は整数ではありません."},
                    BoxCase{"NotFound", InOutError(2).what(), L"ファイルが見つかりません."},
                    BoxCase{"NotReady", InOutError(21).what(), L"I/O エラー (21)"}),
    [](const testing::TestParamInfo<BoxCase>& case_info) {
      return std::string(case_info.param.what);
    });

}  // namespace
}  // namespace tallyfix::win32_test
