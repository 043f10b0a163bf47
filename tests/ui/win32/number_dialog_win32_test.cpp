// Dalog1 inside the renumber command: its field keeps the text as typed,
// steps on keys and spin buttons, and only "OK" and the close box dismiss it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/win32_layout.h"
#include "support/win32_window_fixture.h"
#include "ui/core/window_placement.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/spin_button.h"

namespace tallyfix::win32_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the number dialog from inside the command that shows it and reads the outcome from the
// names left in the temp folder. The tests share one file, photo05.jpg, so the result tells which
// number the command received: photo17.jpg means 12 was added. Actions are queued first, then the
// command's button is clicked; they run while the dialog is open and copy what they see into
// locals, which are checked once the command has returned.
class NumberDialogWin32Test : public Win32WindowTest {
 protected:
  void SetUp() override {
    Write("photo05.jpg", "five");
    Open();
    Select("photo05.jpg");
  }

  HWND Field() const { return dialog_->NumEdit->Handle(); }
  std::wstring FieldText() const { return dialog_->NumEdit->Text(); }
  // Runs the renumber command; while the dialog shows, act runs, then "OK"
  // dismisses it unless act did.
  void RunWithDialog(const std::function<void()>& act, bool press_ok = true) {
    // Both the action and the press of "OK" are queued before the click, because the click returns
    // only after the dialog is dismissed. Their order matters: the action has to come first to
    // find the dialog open.
    probe_.Post(act);
    // Posted, not sent: a sent click would reach the button at once, before the dialog shows. With
    // press_ok false, act itself has to dismiss the dialog, or the command would not return.
    if (press_ok) PostMessageW(dialog_->Button1, BM_CLICK, 0, 0);
    Click(form_->PMBtn);
  }
  std::set<std::string> WorkFolder() const { return StoredNames(At("temp")); }
};

TEST_F(NumberDialogWin32Test, TheFirstShowingSelectsTheZeroSoTypingReplacesIt) {
  // The starting values are the reverse of the expected 0 and 1, so a query that wrote nothing
  // would fail the test.
  DWORD start = 1;
  DWORD end = 0;
  HWND focus = nullptr;
  RunWithDialog([&] {
    focus = GetFocus();
    SendMessageW(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    SendMessageW(Field(), WM_CHAR, L'-', 0);
    SendMessageW(Field(), WM_CHAR, L'3', 0);
  });
  EXPECT_EQ(focus, Field());
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
  EXPECT_EQ(WindowText(dialog_->Handle()), L"数値入力ダイアログ");
  EXPECT_EQ(WindowText(dialog_->Label1), L"いくつ足しますか？");
  EXPECT_TRUE(HoldsItsText(dialog_->Label1));
  // The typed "-3" replaced the selected 0, and 5 - 3 = 2, padded to the two digits of 05.
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo02.jpg"});
}

TEST_F(NumberDialogWin32Test, TypingTakesSignsAndDigitsOnlyAndEnterOrEscapeDismissNothing) {
  std::wstring typed;
  bool open_after_keys = false;
  RunWithDialog([&] {
    SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // Characters go in one at a time as key input. The a, the space and the x are dropped, which
    // leaves "+12", and 5 + 12 = 17.
    for (const wchar_t key : std::wstring(L"+1a x2")) SendMessageW(Field(), WM_CHAR, key, 0);
    MSG enter{Field(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG escape{Field(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    for (MSG* key : {&enter, &escape}) {
      // Does what a dialog's message loop does: a key the dialog manager does not take goes on to
      // the field's own window procedure.
      if (!IsDialogMessageW(dialog_->Handle(), key)) DispatchMessageW(key);
    }
    // Return also arrives as a character in normal typing, so that path is tried apart from the
    // key press.
    SendMessageW(Field(), WM_CHAR, L'\r', 0);
    typed = FieldText();
    open_after_keys = IsWindowVisible(dialog_->Handle()) != FALSE;
  });
  EXPECT_EQ(typed, L"+12");
  EXPECT_TRUE(open_after_keys);
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo17.jpg"});
}

TEST_F(NumberDialogWin32Test, ArrowKeysStepFromTextThatIsNoIntegerAsFromZero) {
  std::wstring after_up;
  std::wstring after_down;
  RunWithDialog([&] {
    // Setting the text goes round the filter on typed characters, which is how letters get into
    // the field. Up then counts from 0 to 1, and two steps down lead through 0 to -1, so the file
    // becomes 5 - 1 = 4.
    SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc"));
    SendMessageW(Field(), WM_KEYDOWN, VK_UP, 0);
    after_up = FieldText();
    SendMessageW(Field(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(Field(), WM_KEYDOWN, VK_DOWN, 0);
    after_down = FieldText();
  });
  EXPECT_EQ(after_up, L"1");
  EXPECT_EQ(after_down, L"-1");
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo04.jpg"});
}

TEST_F(NumberDialogWin32Test, TextThatIsNoIntegerIsKeptRawAndStopsTheCommand) {
  RunWithDialog([&] { SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L" 1.5")); });
  // The leading space appears inside the quotes, so the message carries the field's text
  // untrimmed.
  EXPECT_THAT(error_box_.texts, ElementsAre(L"' 1.5' は整数ではありません."));
  EXPECT_THAT(WorkFolder(), IsEmpty());
  EXPECT_EQ(FieldText(), L" 1.5");
}

TEST_F(NumberDialogWin32Test, HeldSpinButtonStepsAt400ThenEvery100MsOnlyWithThePointerOnIt) {
  std::vector<std::wstring> texts;
  std::vector<UINT> started;
  HWND focus = nullptr;
  RunWithDialog([&] {
    const HWND up = dialog_->NumEdit->UpButton();
    RECT button{};
    GetClientRect(up, &button);
    const LPARAM inside = MAKELPARAM(button.right / 2, button.bottom / 2);
    // Client coordinates, 50 pixels past the button's right edge at the same height.
    const LPARAM outside = MAKELPARAM(button.right + 50, button.bottom / 2);
    SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5"));
    // Focus starts on "OK" so that finding it on the field afterwards proves the press moved it.
    SetFocus(dialog_->Button1);
    SendMessageW(up, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    focus = GetFocus();
    texts.push_back(FieldText());  // pressing steps nothing
    // The timer message is sent by hand, so the test waits for no real time; the intervals asked
    // for are read from clock_ instead.
    SendMessageW(up, WM_TIMER, SpinButton::kRepeatTimer, 0);
    texts.push_back(FieldText());
    SendMessageW(up, WM_MOUSEMOVE, MK_LBUTTON, outside);
    SendMessageW(up, WM_TIMER, SpinButton::kRepeatTimer, 0);
    texts.push_back(FieldText());  // off the button: no step
    SendMessageW(up, WM_MOUSEMOVE, MK_LBUTTON, inside);
    SendMessageW(up, WM_TIMER, SpinButton::kRepeatTimer, 0);
    texts.push_back(FieldText());
    SendMessageW(up, WM_LBUTTONUP, 0, inside);
    texts.push_back(FieldText());  // the release over it adds one more
    const HWND down = dialog_->NumEdit->DownButton();
    SendMessageW(down, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(down, WM_LBUTTONUP, 0, outside);
    texts.push_back(FieldText());  // released off it: none
    started = clock_.started;
  });
  EXPECT_EQ(focus, Field());
  EXPECT_THAT(texts, ElementsAre(L"5", L"6", L"6", L"7", L"8", L"8"));
  // The first press asks for 400 ms, and its three ticks for 100 ms each, including the one with
  // the pointer off the button, which steps nothing but keeps the repeat going. The press on the
  // other button starts again at 400.
  EXPECT_THAT(started, ElementsAre(400u, 100u, 100u, 100u, 400u));
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo13.jpg"});
}

TEST_F(NumberDialogWin32Test, TabWalksFieldAndOkWhereEnterPressesIt) {
  std::vector<HWND> focus;
  RunWithDialog(
      [&] {
        SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"3"));
        for (int step = 0; step < 2; ++step) {
          // The key is addressed to whichever control has the focus now, so the second round
          // starts where the first one ended.
          MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
          IsDialogMessageW(dialog_->Handle(), &tab);
          focus.push_back(GetFocus());
        }
        SetFocus(dialog_->Button1);
        MSG enter{dialog_->Button1, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        // Nothing else dismisses the dialog in this run, so the command returns only if Enter
        // pressed "OK". The 3 in the field then gives 5 + 3 = 8.
        IsDialogMessageW(dialog_->Handle(), &enter);
      },
      false);
  EXPECT_THAT(focus, ElementsAre(dialog_->Button1, Field()));
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo08.jpg"});
}

// Whether the button lies over the field's right end above it, as the
// field's sibling, where the field's own painting never reaches it.
bool AboveTheField(HWND button, HWND field) {
  // A child of the field has the field as its parent and fails here, whatever its place in the
  // stacking order.
  if (GetParent(button) != GetParent(field)) return false;
  // GW_HWNDPREV leads to the next sibling higher in the stacking order, so the walk ends at the
  // topmost window.
  for (HWND above = GetWindow(field, GW_HWNDPREV); above != nullptr;
       above = GetWindow(above, GW_HWNDPREV)) {
    if (above == button) return true;
  }
  return false;
}

// Tab and Shift+Tab, in this showing and the next: the buttons stay above
// the field. (Reading the screen back through Wine shows neither the fault
// nor its absence; the X server's picture showed the arrows gone after Tab
// when they were the field's children.)
TEST_F(NumberDialogWin32Test, TheSpinArrowsStayAboveTheFieldAfterEveryFocusChange) {
  std::vector<std::vector<bool>> shown;
  const auto look = [&] {
    const HWND up = dialog_->NumEdit->UpButton();
    const HWND down = dialog_->NumEdit->DownButton();
    shown.push_back({AboveTheField(up, Field()), AboveTheField(down, Field()),
                     IsWindowVisible(up) != FALSE, IsWindowVisible(down) != FALSE});
  };
  const auto press_tab = [&](bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The dialog manager tells Tab from Shift+Tab by the thread's key state, not by the message.
    // The high bit, 0x80, marks a key as down; it is cleared again afterwards so that later keys
    // do not count as shifted.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    IsDialogMessageW(dialog_->Handle(), &tab);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
  };
  RunWithDialog([&] {
    look();
    press_tab(false);
    look();
    press_tab(true);
    look();
    press_tab(true);
    look();
  });
  Select("photo05.jpg");
  RunWithDialog([&] { look(); });
  const std::vector<bool> drawn(4, true);
  // Four looks in the first showing and one in the second, each with both buttons above the field
  // and visible.
  EXPECT_THAT(shown, ElementsAre(drawn, drawn, drawn, drawn, drawn));
}

TEST_F(NumberDialogWin32Test, TheCloseBoxRunsTheCommandAsOkDoes) {
  RunWithDialog(
      [&] {
        SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2"));
        // Posted, so the action finishes before the dialog starts to close.
        PostMessageW(dialog_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
      },
      false);
  EXPECT_EQ(WorkFolder(), std::set<std::string>{"photo07.jpg"});
  EXPECT_FALSE(IsWindowVisible(dialog_->Handle()));
}

TEST_F(NumberDialogWin32Test, TheNextShowingKeepsTextPlaceAndFocusOnOk) {
  RECT first{};
  RunWithDialog([&] {
    SendMessageW(Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5"));
    GetWindowRect(dialog_->Handle(), &first);
    // The two zeros are a size that SWP_NOSIZE makes the call ignore; only the position changes.
    SetWindowPos(dialog_->Handle(), nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetFocus(dialog_->Button1);
  });
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(form_->Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The first showing is centred on the whole monitor that holds the form, with the taskbar's area
  // included. The rectangle is passed as left, top, width and height.
  const ScreenPoint centred = CentredOn({monitor.rcMonitor.left, monitor.rcMonitor.top,
                                         monitor.rcMonitor.right - monitor.rcMonitor.left,
                                         monitor.rcMonitor.bottom - monitor.rcMonitor.top},
                                        first.right - first.left, first.bottom - first.top);
  EXPECT_EQ(first.left, centred.x);
  EXPECT_EQ(first.top, centred.y);

  RECT second{};
  std::wstring text;
  HWND focus = nullptr;
  Select("photo05.jpg");
  RunWithDialog([&] {
    GetWindowRect(dialog_->Handle(), &second);
    text = FieldText();
    focus = GetFocus();
  });
  // The second showing is not centred again: the dialog stays at 20, 30, where the first one left
  // it.
  EXPECT_EQ(second.left, 20);
  EXPECT_EQ(second.top, 30);
  EXPECT_EQ(text, L"5");
  EXPECT_EQ(focus, dialog_->Button1);
}

}  // namespace
}  // namespace tallyfix::win32_test
