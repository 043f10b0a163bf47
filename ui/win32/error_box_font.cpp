#include "ui/win32/error_box_font.h"

#include <algorithm>
#include <string>

#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

// The message box's text control.
constexpr int kTextId = 0xFFFF;

// The font of the box being opened; one box opens at a time on a thread.
thread_local HFONT box_font = nullptr;

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT RectIn(HWND parent, HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

ErrorBoxFont::ErrorBoxFont(HWND owner)
    : font_(MakeWindowFont(12, false, WindowDpi(owner))),
      hook_(
          SetWindowsHookExW(WH_CBT, &ErrorBoxFont::OnWindowEvent, nullptr, GetCurrentThreadId())) {
  box_font = font_;
}

ErrorBoxFont::~ErrorBoxFont() {
  box_font = nullptr;
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  DeleteObject(font_);
}

// The box is laid out for the system's font by the time it is activated.
LRESULT CALLBACK ErrorBoxFont::OnWindowEvent(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE && box_font != nullptr) {
    const HWND window = reinterpret_cast<HWND>(wparam);
    wchar_t class_name[8] = {};
    GetClassNameW(window, class_name, 8);
    if (std::wstring(class_name) == L"#32770" && GetDlgItem(window, kTextId) != nullptr) {
      Apply(window);
      box_font = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Sets the font and grows the text, the box and moves what lies below the
// text by what the font needs beyond the room the system gave it.
void ErrorBoxFont::Apply(HWND box) {
  const HWND text = GetDlgItem(box, kTextId);
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(box_font), FALSE);
  const RECT given = RectIn(box, text);
  const HDC dc = GetDC(text);
  const HGDIOBJ old = SelectObject(dc, box_font);
  RECT needed{0, 0, given.right - given.left, 0};
  const std::wstring shown = TextOf(text);
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  const int grow_x = std::max(0L, needed.right - (given.right - given.left));
  const int grow_y = std::max(0L, needed.bottom - (given.bottom - given.top));
  if (grow_x > 0 || grow_y > 0) {
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const RECT at = RectIn(box, child);
      if (child == text) {
        SetWindowPos(child, nullptr, 0, 0, at.right - at.left + grow_x, at.bottom - at.top + grow_y,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else if (at.top >= given.bottom) {
        SetWindowPos(child, nullptr, at.left + grow_x / 2, at.top + grow_y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    RECT outer;
    GetWindowRect(box, &outer);
    SetWindowPos(box, nullptr, outer.left - grow_x / 2, outer.top - grow_y / 2,
                 outer.right - outer.left + grow_x, outer.bottom - outer.top + grow_y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(text, nullptr, TRUE);
}

}  // namespace tallyfix
