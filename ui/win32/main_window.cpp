#include "ui/win32/main_window.h"

#include <windowsx.h>

#include <exception>
#include <utility>

#include "engine/errors.h"
#include "ui/core/designed_sizes.h"
#include "ui/core/window_placement.h"
#include "ui/win32/accessible_name.h"
#include "ui/win32/command_run.h"
#include "ui/win32/dialog_keys.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

// A drop-down list's window reaches below its field to its open list.
constexpr int kDropDownHeight = 160;
constexpr COLORREF kNavy = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kTeal = RGB(0x00, 0x80, 0x80);
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// The designed place, moved just enough to stay inside the work area.
RECT DesignedPlace() {
  const POINT designed{kForm1Left, kForm1Top};
  const int dpi = DpiAt(designed);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint(designed, MONITOR_DEFAULTTOPRIMARY), &info);
  const RECT& work = info.rcWork;
  const int width = Scaled(kForm1Width, dpi);
  const int height = Scaled(kForm1Height, dpi);
  const ScreenPoint at =
      KeptInside({work.left, work.top, work.right - work.left, work.bottom - work.top},
                 {Scaled(kForm1Left, dpi), Scaled(kForm1Top, dpi), width, height});
  return RECT{at.x, at.y, at.x + width, at.y + height};
}

}  // namespace

TForm1::TForm1(const Services& services)
    : services_(services), core_(*this, services.drives, services.observer) {
  const RECT place = DesignedPlace();
  MainMenu1 = CreateMenu();
  File1 = CreatePopupMenu();
  AppendMenuW(File1, MF_STRING, Exit1, L"終了(&X)");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(File1), L"ファイル(&F)");
  Create(L"TForm1", kExStyle, kStyle, L"Tallyfix", place, nullptr, MainMenu1);
  dpi_ = WindowDpi(Handle());
  font_ = MakeWindowFont(12, false, dpi_);

  // Created in tab order.
  PMBtn = MakeChild(L"BUTTON", L"数値加減", WS_TABSTOP | BS_PUSHBUTTON, kPMBtnId);
  FileListBox1 = std::make_unique<TFileListBox>(core_.Shown(), Handle(), kFileListBox1Id);
  DirectoryListBox1 =
      std::make_unique<TDirectoryListBox>(core_.Shown(), Handle(), kDirectoryListBox1Id);
  DriveComboBox1 = std::make_unique<TDriveComboBox>(core_.Shown(), Handle(), kDriveComboBox1Id);
  UpperBtn = MakeChild(L"BUTTON", L"小→大文字", WS_TABSTOP | BS_PUSHBUTTON, kUpperBtnId);
  LowerBtn = MakeChild(L"BUTTON", L"大→小文字", WS_TABSTOP | BS_PUSHBUTTON, kLowerBtnId);
  ComboBox1 = MakeChild(L"COMBOBOX", L"",
                        WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, kComboBox1Id);
  SendMessageW(ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"File"));
  SendMessageW(ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Folder"));
  // Labels cut a caption too wide for a substituted font, never wrap it away.
  Label1 = MakeChild(L"STATIC", L"Tallyfix ver2.0", SS_LEFTNOWORDWRAP | SS_NOPREFIX, -1);
  Label2 = MakeChild(L"STATIC", L"© Tallyfix 開発チーム", SS_LEFTNOWORDWRAP | SS_NOPREFIX, -1);
  Layout(dpi_);
  NameForScreenReaders(FileListBox1->Handle(), L"名前を変える項目",
                       [this](int row) { return FileListBox1->RowText(row); });
  NameForScreenReaders(DirectoryListBox1->Handle(), L"フォルダー一覧",
                       [this](int row) { return DirectoryListBox1->RowText(row); });
  NameForScreenReaders(DriveComboBox1->Handle(), L"ドライブ", nullptr, [this] {
    const int row = static_cast<int>(SendMessageW(DriveComboBox1->Handle(), CB_GETCURSEL, 0, 0));
    return row < 0 ? std::wstring() : DriveComboBox1->RowText(row);
  });
  NameForScreenReaders(ComboBox1, L"表示する種類", nullptr, [this] {
    const int row = ListModeIndex();
    if (row < 0) return std::wstring();
    std::wstring text(
        static_cast<std::size_t>(SendMessageW(ComboBox1, CB_GETLBTEXTLEN, row, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(ComboBox1, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  });

  DriveComboBox1->SetOnChange([this] { DriveComboBox1Change(); });
  DirectoryListBox1->SetOnChange([this] { DirectoryListBox1Change(); });
  focus_ = PMBtn;
  FormCreate();
}

TForm1::~TForm1() {
  if (Handle() != nullptr) DestroyWindow(Handle());
  DeleteObject(font_);
  DeleteObject(label1_font_);
}

void TForm1::Show(int show_command) {
  ShowWindow(Handle(), show_command);
  UpdateWindow(Handle());
  SetFocus(PMBtn);
  if (shown_before_) return;
  shown_before_ = true;
  // The controls get their windows in tab order: the entry list reads, the
  // directory list builds its rows, the drive selector its drives.
  FileListBox1->Shown();
  // One display: the three readings share one search of the folder.
  const ShownDirectory::Display display(core_.Shown());
  Guarded([this] { FileListBox1->ReadDirectory(); });
  Guarded([this] { DirectoryListBox1->BuildRows(); });
  Guarded([this] { DriveComboBox1->CreateRows(); });
}

void TForm1::FormCreate() { core_.FormCreate(); }

void TForm1::DriveComboBox1Change() { core_.DriveComboBox1Change(); }

void TForm1::DirectoryListBox1Change() { core_.DirectoryListBox1Change(); }

void TForm1::ComboBox1Change() { core_.ComboBox1Change(); }

void TForm1::PMBtnClick() { core_.PMBtnClick(); }

void TForm1::UpperBtnClick() { core_.UpperBtnClick(); }

void TForm1::LowerBtnClick() { core_.LowerBtnClick(); }

void TForm1::Exit1Click() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm1::FileAllRead() { core_.FileAllRead(); }

int TForm1::ListModeIndex() const {
  return static_cast<int>(SendMessageW(ComboBox1, CB_GETCURSEL, 0, 0));
}

void TForm1::SetListModeIndex(int index) {
  SendMessageW(ComboBox1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TForm1::SelectedDrive() const { return DriveComboBox1->Drive(); }

void TForm1::RebuildDirectoryList() { DirectoryListBox1->Rebuild(); }

EntryList& TForm1::FileList() { return *FileListBox1; }

void TForm1::ReadFileList() { FileListBox1->ReadDirectory(); }

// The field's text as the user typed it, UTF-8 for the engine.
std::string TForm1::AskNumber() {
  number_dialog_->ShowModal();
  return Utf8FromWide(number_dialog_->NumEdit->Text());
}

std::unique_ptr<CommandRunView> TForm1::BeginCommandRun() {
  auto run = std::make_unique<CommandRun>(Handle(), [this] { running_ = nullptr; });
  running_ = run.get();
  return run;
}

void TForm1::Close() { DestroyWindow(Handle()); }

LRESULT TForm1::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wparam), HIWORD(wparam)); return 0;
    case WM_DRAWITEM: return OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_MEASUREITEM: OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)); return TRUE;
    case WM_VKEYTOITEM:
      if (LOWORD(wparam) == VK_RETURN && DirectoryListBox1 != nullptr &&
          reinterpret_cast<HWND>(lparam) == DirectoryListBox1->Handle()) {
        Guarded([this] { DirectoryListBox1->OpenHighlightedRow(); });
        return -2;
      }
      return -1;
    case WM_CTLCOLORSTATIC:
      return OnLabelColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_SETCURSOR:
      if (running_ == nullptr) break;
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      return TRUE;
    case WM_ACTIVATE:
      // The control that had the focus gets it back.
      if (LOWORD(wparam) == WA_INACTIVE) {
        if (const HWND focus = GetFocus(); focus != nullptr && IsChild(Handle(), focus)) {
          focus_ = focus;
        }
      } else if (focus_ != nullptr && IsWindowEnabled(Handle())) {
        SetFocus(focus_);
      }
      return 0;
    case WM_CLOSE:
      // Mid-command the command stops first; the core closes the window then.
      if (running_ != nullptr) {
        running_->RequestClose();
        return 0;
      }
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_DPICHANGED:
      Layout(HIWORD(wparam));
      TakeSuggestedRect(Handle(), lparam);
      return 0;
    default: break;
  }
  return Default(message, wparam, lparam);
}

void TForm1::OnCommand(int id, int code) {
  switch (id) {
    case kPMBtnId:
      if (code == BN_CLICKED) Guarded([this] { PMBtnClick(); });
      return;
    case kUpperBtnId:
      if (code == BN_CLICKED) Guarded([this] { UpperBtnClick(); });
      return;
    case kLowerBtnId:
      if (code == BN_CLICKED) Guarded([this] { LowerBtnClick(); });
      return;
    case kExit1Id: Exit1Click(); return;
    case kComboBox1Id:
      // Only the user's choice raises the change event, never a change in code.
      if (code == CBN_SELCHANGE) Guarded([this] { ComboBox1Change(); });
      return;
    case kDriveComboBox1Id:
      if (code == CBN_SELCHANGE) Guarded([this] { DriveComboBox1->Picked(); });
      return;
    case kDirectoryListBox1Id:
      if (code == LBN_DBLCLK) Guarded([this] { DirectoryListBox1->OpenHighlightedRow(); });
      return;
    case IDOK:
      // The dialog manager turns Enter into IDOK before the list sees it.
      if (GetFocus() == DirectoryListBox1->Handle()) {
        Guarded([this] { DirectoryListBox1->OpenHighlightedRow(); });
        return;
      }
      PressFocusedButton(Handle());
      return;
    default: return;
  }
}

LRESULT TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
  switch (item.CtlID) {
    case kFileListBox1Id: FileListBox1->Draw(item, dpi_); return TRUE;
    case kDirectoryListBox1Id: DirectoryListBox1->Draw(item, dpi_); return TRUE;
    case kDriveComboBox1Id: DriveComboBox1->Draw(item, dpi_); return TRUE;
    default: return FALSE;
  }
}

void TForm1::OnMeasureItem(MEASUREITEMSTRUCT& item) const {
  switch (item.CtlID) {
    case kFileListBox1Id:
      item.itemHeight = static_cast<UINT>(TFileListBox::RowHeight(dpi_));
      return;
    case kDirectoryListBox1Id:
      item.itemHeight = static_cast<UINT>(TDirectoryListBox::RowHeight(font_, dpi_));
      return;
    case kDriveComboBox1Id:
      item.itemHeight = static_cast<UINT>(TDriveComboBox::RowHeight(font_, dpi_));
      return;
    default: return;
  }
}

LRESULT TForm1::OnLabelColour(HDC dc, HWND label) const {
  SetBkMode(dc, TRANSPARENT);
  if (label == Label1) SetTextColor(dc, kNavy);
  if (label == Label2) SetTextColor(dc, kTeal);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

template <typename Handler>
void TForm1::Guarded(Handler&& handler) {
  const ShownDirectory::Display display(core_.Shown());
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    services_.error_box.Show(Handle(), WideFromUtf8(ErrorBoxText(error.what())));
  }
}

void TForm1::Layout(int dpi) {
  dpi_ = dpi;
  if (font_ != nullptr) DeleteObject(font_);
  if (label1_font_ != nullptr) DeleteObject(label1_font_);
  font_ = MakeWindowFont(12, false, dpi);
  label1_font_ = MakeWindowFont(16, true, dpi);
  for (HWND child : {PMBtn, FileListBox1->Handle(), DirectoryListBox1->Handle(),
                     DriveComboBox1->Handle(), UpperBtn, LowerBtn, ComboBox1, Label2}) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(label1_font_), TRUE);
  PlaceAt(PMBtn, 152, 197, 65, 25, dpi);
  PlaceAt(FileListBox1->Handle(), 200, 32, 177, 153, dpi);
  PlaceAt(DirectoryListBox1->Handle(), 8, 32, 177, 153, dpi);
  PlaceAt(DriveComboBox1->Handle(), 8, 8, 177, kDropDownHeight, dpi);
  PlaceAt(UpperBtn, 8, 197, 65, 25, dpi);
  PlaceAt(LowerBtn, 80, 197, 65, 25, dpi);
  PlaceAt(ComboBox1, 248, 8, 89, kDropDownHeight, dpi);
  PlaceAt(Label1, 234, 195, 133, 16, dpi);
  PlaceAt(Label2, 226, 211, 145, 12, dpi);
  SendMessageW(FileListBox1->Handle(), LB_SETITEMHEIGHT, 0, TFileListBox::RowHeight(dpi));
  SendMessageW(DirectoryListBox1->Handle(), LB_SETITEMHEIGHT, 0,
               TDirectoryListBox::RowHeight(font_, dpi));
  SendMessageW(DriveComboBox1->Handle(), CB_SETITEMHEIGHT, 0,
               TDriveComboBox::RowHeight(font_, dpi));
}

}  // namespace tallyfix
