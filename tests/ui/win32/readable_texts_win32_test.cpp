// Every text of the windows drawn in a face that has its glyphs, under the
// Japanese and the Western code page alike: the controls' captions in their
// own font, the title bars and the menu in the system's fonts (linked to a
// Japanese face as on a Western Windows), the error box in the program's
// font. A glyph no face has comes out as the font's missing-glyph box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "engine/errors.h"
#include "support/win32_window_fixture.h"
#include "ui/win32/command_run.h"
#include "ui/win32/wide_text.h"

namespace tallyfix::win32_test {
namespace {

using ::testing::IsEmpty;

// A code point no face has: Greek's unassigned U+0378.
constexpr wchar_t kNoSuchCharacter = 0x0378;
constexpr int kCell = 64;

// The pixels of one character drawn in font, as the system draws text.
std::vector<COLORREF> Drawn(HFONT font, wchar_t character) {
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kCell, kCell);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  const HGDIOBJ old_font = SelectObject(dc, font);
  RECT cell{0, 0, kCell, kCell};
  FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, &character, 1, &cell, DT_NOPREFIX | DT_SINGLELINE);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

bool Blank(const std::vector<COLORREF>& pixels) {
  for (const COLORREF pixel : pixels) {
    if (pixel != RGB(255, 255, 255)) return false;
  }
  return true;
}

// The characters of text that font draws as the missing-glyph box (or not at
// all), with the name of where they show.
std::vector<std::wstring> Unreadable(const std::wstring& where, HFONT font,
                                     const std::wstring& text) {
  const std::vector<COLORREF> missing = Drawn(font, kNoSuchCharacter);
  std::vector<std::wstring> unreadable;
  for (const wchar_t character : text) {
    if (character == L' ' || character == L'&') continue;
    const std::vector<COLORREF> drawn = Drawn(font, character);
    if (drawn == missing || Blank(drawn)) unreadable.push_back(where + L": " + character);
  }
  return unreadable;
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The system's fonts of title bars and menus.
class SystemFonts {
 public:
  SystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    caption_ = CreateFontIndirectW(&metrics.lfCaptionFont);
    menu_ = CreateFontIndirectW(&metrics.lfMenuFont);
  }
  ~SystemFonts() {
    DeleteObject(caption_);
    DeleteObject(menu_);
  }
  SystemFonts(const SystemFonts&) = delete;
  SystemFonts& operator=(const SystemFonts&) = delete;
  HFONT caption() const { return caption_; }
  HFONT menu() const { return menu_; }

 private:
  HFONT caption_;
  HFONT menu_;
};

std::wstring MenuText(HMENU menu, UINT position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

// The captions of window's children, each in its own font.
void AddChildren(HWND window, std::vector<std::wstring>& unreadable) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring text = WindowText(child);
    if (text.empty()) continue;
    const std::vector<std::wstring> found = Unreadable(text, FontOf(child), text);
    unreadable.insert(unreadable.end(), found.begin(), found.end());
  }
}

using ReadableTextsWin32Test = Win32WindowTest;

TEST_F(ReadableTextsWin32Test, CaptionsTitleBarsAndTheMenuShowNoMissingGlyph) {
  Open();
  const SystemFonts system;
  std::vector<std::wstring> unreadable;
  AddChildren(form_->Handle(), unreadable);
  AddChildren(dialog_->Handle(), unreadable);
  CommandRun run(form_->Handle(), [] {});
  run.OpenProgress();
  AddChildren(run.ProgressWindow()->Handle(), unreadable);
  for (const HWND window : {form_->Handle(), dialog_->Handle(), run.ProgressWindow()->Handle()}) {
    const std::vector<std::wstring> found =
        Unreadable(L"title bar", system.caption(), WindowText(window));
    unreadable.insert(unreadable.end(), found.begin(), found.end());
  }
  for (const std::wstring& item : {MenuText(form_->MainMenu1, 0), MenuText(form_->File1, 0)}) {
    ASSERT_FALSE(item.empty());
    const std::vector<std::wstring> found = Unreadable(L"menu", system.menu(), item);
    unreadable.insert(unreadable.end(), found.begin(), found.end());
  }
  EXPECT_THAT(unreadable, IsEmpty());
}

// A callback of the system's calling convention, which a lambda lacks on
// 32-bit Windows.
BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM result) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

TEST(ReadableErrorBoxWin32Test, TheErrorBoxShowsItsWholeTextInAFaceThatHasItsGlyphs) {
  Probe probe;
  std::vector<std::wstring> unreadable;
  bool text_fits = false;
  std::wstring text;
  probe.Post([&] {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeVisibleDialog, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) return;
    const HWND label = GetDlgItem(box, 0xFFFF);
    text = WindowText(label);
    unreadable = Unreadable(L"error box", FontOf(label), text);
    const SystemFonts system;
    const std::vector<std::wstring> title =
        Unreadable(L"error box title", system.caption(), WindowText(box));
    unreadable.insert(unreadable.end(), title.begin(), title.end());
    // The whole text, wrapped as the box wraps it, fits its control.
    RECT client{};
    GetClientRect(label, &client);
    RECT needed{0, 0, client.right, 0};
    const HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, FontOf(label));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    text_fits = needed.right <= client.right && needed.bottom <= client.bottom;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  SystemServices().error_box.Show(nullptr, WideFromUtf8(ErrorBoxText(ConversionError("-").what())));
  EXPECT_EQ(text, L"'-' は整数ではありません.");
  EXPECT_THAT(unreadable, IsEmpty());
  EXPECT_TRUE(text_fits);
}

}  // namespace
}  // namespace tallyfix::win32_test
