// The Win32 windows made for a test: Form1 and Dalog1 on a real temporary
// folder, with a recording error box, a hand-driven spin clock and a
// progress hook handed in, and a probe that runs test code in turn with the
// messages posted before it, also inside a modal loop.
#ifndef TALLYFIX_TESTS_SUPPORT_WIN32_WINDOW_FIXTURE_H_
#define TALLYFIX_TESTS_SUPPORT_WIN32_WINDOW_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/progress_hook.h"
#include "support/win32_fixtures.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/main_window.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/services.h"

namespace tallyfix::win32_test {

class RecordingErrorBox final : public ErrorBox {
 public:
  void Show(HWND, const std::wstring& text) override { texts.push_back(text); }
  std::vector<std::wstring> texts;
};

// Records each start and stop; the test delivers the WM_TIMER itself.
class HandClock final : public RepeatClock {
 public:
  void Start(HWND, UINT_PTR, UINT milliseconds) override { started.push_back(milliseconds); }
  void Stop(HWND, UINT_PTR) override { ++stops; }
  std::vector<UINT> started;
  int stops = 0;
};

// Runs posted actions from the message queue, in order with other posted
// messages, in whichever loop takes them.
class Probe {
 public:
  Probe() {
    WNDCLASSW probe_class{};
    probe_class.lpfnWndProc = &Probe::Procedure;
    probe_class.hInstance = GetModuleHandleW(nullptr);
    probe_class.lpszClassName = L"TallyfixTestProbe";
    RegisterClassW(&probe_class);
    window_ = CreateWindowW(L"TallyfixTestProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Probe() { DestroyWindow(window_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void Post(std::function<void()> action) {
    actions_.push_back(std::move(action));
    PostMessageW(window_, WM_APP, 0, 0);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Probe*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != WM_APP || self == nullptr || self->actions_.empty()) {
      return DefWindowProcW(window, message, wparam, lparam);
    }
    const std::function<void()> action = std::move(self->actions_.front());
    self->actions_.pop_front();
    action();
    return 0;
  }

  HWND window_ = nullptr;
  std::deque<std::function<void()>> actions_;
};

inline std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Everything waiting, handled as the program's loop would.
inline void HandleWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class Win32WindowTest : public testing::Test {
 protected:
  Win32WindowTest() {
    LoadCommonControls();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetCurrentDirectoryA(temp_.path().c_str());
    char entered[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, entered);
    root_ = entered;
  }
  ~Win32WindowTest() override {
    form_.reset();
    dialog_.reset();
    SetCurrentDirectoryA(saved_directory_.c_str());
  }

  std::string At(const std::string& name) const { return root_ + "\\" + name; }
  void Write(const std::string& name, const std::string& data = "data") const {
    WriteFileBytes(At(name), data);
  }
  void MakeFolder(const std::string& name) const { CreateDirectoryA(At(name).c_str(), nullptr); }

  // Opens Form1 in start with the given folders standing for the drives.
  void Open(const std::string& start, const std::vector<std::string>& drive_roots) {
    std::vector<platform::Drive> drives;
    for (const std::string& drive_root : drive_roots) {
      drives.push_back({drive_root, platform::DriveType::kFixed, "", ""});
    }
    drives_ = std::make_unique<MadeUpDrives>(std::move(drives));
    SetCurrentDirectoryA(start.c_str());
    services_ = std::make_unique<Services>(Services{*drives_, error_box_, clock_, &progress_hook_});
    form_ = std::make_unique<TForm1>(*services_);
    dialog_ = std::make_unique<TDalog1>(form_->Handle(), clock_);
    form_->SetNumberDialog(dialog_.get());
    form_->Show(SW_SHOWNORMAL);
    HandleWaitingMessages();
  }
  void Open() { Open(root_, {root_}); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    const TFileListBox& list = *form_->FileListBox1;
    EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), list.Count());
    for (int row = 0; row < list.Count(); ++row) names.push_back(list.Name(row));
    return names;
  }
  std::vector<std::string> SelectedEntries() const {
    std::vector<std::string> names;
    for (int row = 0; row < form_->FileListBox1->Count(); ++row) {
      if (form_->FileListBox1->Selected(row)) names.push_back(form_->FileListBox1->Name(row));
    }
    return names;
  }
  std::vector<std::string> DirectoryRows() const {
    std::vector<std::string> rows;
    for (const DirectoryRow& row : form_->DirectoryListBox1->Rows()) rows.push_back(row.name);
    return rows;
  }
  int RowOf(const std::vector<std::string>& rows, const std::string& name) const {
    const auto found = std::find(rows.begin(), rows.end(), name);
    EXPECT_NE(found, rows.end()) << name;
    return static_cast<int>(found - rows.begin());
  }
  // Adds the entry to the selection, as Ctrl+click does.
  void Select(const std::string& name) const {
    SendMessageW(form_->FileListBox1->Handle(), LB_SETSEL, TRUE, RowOf(Entries(), name));
  }
  // A left click at the middle of a list box's row, with the keys held.
  static void ClickRow(HWND list, int row, WPARAM keys = 0) {
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageW(list, WM_LBUTTONUP, keys, at);
  }
  static void DoubleClickRow(HWND list, int row) {
    ClickRow(list, row);
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
  }
  static void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
  static void PostTyping(HWND field, const std::wstring& text) {
    for (const wchar_t typed : text) PostMessageW(field, WM_CHAR, typed, 0);
  }
  // Presses "数値加減" with these typed into the dialog, then "OK".
  void Renumber(const std::wstring& typed) {
    PostTyping(dialog_->NumEdit->Handle(), typed);
    PostMessageW(dialog_->Button1, BM_CLICK, 0, 0);
    Click(form_->PMBtn);
  }

  const std::string saved_directory_ = [] {
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, saved);
    return std::string(saved);
  }();
  const Win32TempDir temp_;
  // As the system reports it once entered.
  std::string root_;
  std::unique_ptr<MadeUpDrives> drives_;
  RecordingErrorBox error_box_;
  HandClock clock_;
  ProgressHook progress_hook_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TDalog1> dialog_;
  Probe probe_;
};

}  // namespace tallyfix::win32_test

#endif  // TALLYFIX_TESTS_SUPPORT_WIN32_WINDOW_FIXTURE_H_
