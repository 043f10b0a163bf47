/*
 * Joins a system edit control and two SpinButtons into one number field. Procedure sees the edit's
 * messages first and hands them to OnMessage, which filters typed characters and turns the Up and
 * Down keys into steps. Keys and buttons meet in StepBy, which reads the field's text, lets
 * SteppedText work out the new one and writes it back. The window's text is the only copy of the
 * value.
 */
#include "ui/win32/spin_edit.h"

#include <commctrl.h>

#include "ui/core/designed_sizes.h"
#include "ui/core/spin_value.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// Signs, digits, the locale's decimal separator and control characters
// other than Enter.
bool IsTypable(wchar_t typed) {
  if (typed == L'\r') return false;
  // Lets through what Ctrl combinations and Backspace send as characters, such as 0x08, so editing
  // and the clipboard keep working.
  if (typed < 0x20 || typed == 0x7F) return true;
  if (typed == L'+' || typed == L'-' || (typed >= L'0' && typed <= L'9')) return true;
  wchar_t separator[4] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
  // Only a separator of exactly one character can be typed; a longer one is refused.
  return typed == separator[0] && separator[1] == L'\0';
}

}  // namespace

TSpinEdit::TSpinEdit(HWND parent, int id, RepeatClock& clock)
    : handle_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {
  // The buttons lie over the field's right end as its siblings: as its
  // children Wine's field painted over them once the focus came back to it.
  const auto focus_field = [this] { SetFocus(handle_); };
  up_button_ =
      std::make_unique<SpinButton>(parent, true, clock, focus_field, [this] { StepBy(1); });
  down_button_ =
      std::make_unique<SpinButton>(parent, false, clock, focus_field, [this] { StepBy(-1); });
  // Procedure gets this object's address, and the button callbacks hold it as well, so the object
  // must stay where it was built.
  SetWindowSubclass(handle_, &TSpinEdit::Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

// The edit window is not destroyed here and may live on, so Procedure must no longer be called
// with this address.
TSpinEdit::~TSpinEdit() { RemoveWindowSubclass(handle_, &TSpinEdit::Procedure, kSubclassId); }

std::wstring TSpinEdit::Text() const {
  // One more than the length leaves room for the terminating null; the resize then cuts the string
  // to what was really copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TSpinEdit::SetText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

void TSpinEdit::Place(int left, int top, int width, int height, int dpi) {
  PlaceAt(handle_, left, top, width, height, dpi);
  RECT client;
  GetClientRect(handle_, &client);
  // The buttons are children of the field's parent, so the client rectangle moves from the field's
  // coordinates to the parent's, as two points.
  MapWindowPoints(handle_, GetParent(handle_), reinterpret_cast<POINT*>(&client), 2);
  const int button_width = Scaled(kSpinButtonWidth, dpi);
  // With an odd height the lower button takes the spare pixel: 21 splits into 10 and 11.
  const int half = (client.bottom - client.top) / 2;
  SetWindowPos(up_button_->Handle(), HWND_TOP, client.right - button_width, client.top,
               button_width, half, SWP_NOACTIVATE);
  SetWindowPos(down_button_->Handle(), HWND_TOP, client.right - button_width, client.top + half,
               button_width, client.bottom - client.top - half, SWP_NOACTIVATE);
  // The typed text stops short of the buttons.
  SendMessageW(handle_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, button_width));
}

LRESULT CALLBACK TSpinEdit::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR, DWORD_PTR self) {
  // The last message a window receives; it is handled without touching self.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &TSpinEdit::Procedure, kSubclassId);
    return DefSubclassProc(window, message, wparam, lparam);
  }
  return reinterpret_cast<TSpinEdit*>(self)->OnMessage(message, wparam, lparam);
}

LRESULT TSpinEdit::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter stays in the field, where it beeps.
      const auto* pending = reinterpret_cast<const MSG*>(lparam);
      LRESULT code = DefSubclassProc(handle_, message, wparam, lparam);
      if (pending != nullptr && pending->wParam == VK_RETURN &&
          (pending->message == WM_KEYDOWN || pending->message == WM_CHAR)) {
        // Keeps a dialog from taking Enter for its default button, so that it arrives as WM_CHAR
        // and is refused there.
        code |= DLGC_WANTALLKEYS;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (wparam == VK_UP || wparam == VK_DOWN) {
        StepBy(wparam == VK_UP ? 1 : -1);
        // Not passed on, or the arrow would also move the caret.
        return 0;
      }
      break;
    case WM_CHAR: {
      // Ctrl or Alt alone marks a command, which skips the check. AltGr arrives as both together,
      // so a character typed with it is checked like any other.
      const bool command = (GetKeyState(VK_CONTROL) < 0) != (GetKeyState(VK_MENU) < 0);
      if (!command && !IsTypable(static_cast<wchar_t>(wparam))) {
        MessageBeep(MB_OK);
        return 0;
      }
      break;
    }
    default: break;
  }
  return DefSubclassProc(handle_, message, wparam, lparam);
}

void TSpinEdit::StepBy(std::int32_t delta) {
  SetText(WideFromUtf8(SteppedText(Utf8FromWide(Text()), delta)));
}

}  // namespace tallyfix
