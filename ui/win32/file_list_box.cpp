#include "ui/win32/file_list_box.h"

#include <algorithm>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/name_order.h"
#include "ui/core/reading_wait_cursor.h"
#include "ui/win32/row_painting.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
namespace {

constexpr int kRowHeight = 16;
constexpr int kIconLeft = 2;
constexpr int kIconWidth = 16;
constexpr int kIconHeight = 15;
constexpr int kTextGap = 6;

}  // namespace

TFileListBox::TFileListBox(ShownDirectory& directory, HWND parent, int id)
    : directory_(directory),
      entries_(NameOrder::System()),
      handle_(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                                  LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_NODATA |
                                  LBS_NOINTEGRALHEIGHT,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {}

int TFileListBox::Count() const { return entries_.Count(); }

std::string TFileListBox::Name(int index) const { return std::string(entries_.Name(index)); }

bool TFileListBox::Selected(int index) const {
  return SendMessageW(handle_, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

std::vector<int> TFileListBox::SelectedIndices() const {
  const LRESULT count = SendMessageW(handle_, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> selected(static_cast<std::size_t>(count));
  const LRESULT got = SendMessageW(handle_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                   reinterpret_cast<LPARAM>(selected.data()));
  selected.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
  return selected;
}

void TFileListBox::Clear() {
  entries_.Clear();
  ShowRows();
}

void TFileListBox::Add(std::string name) {
  entries_.Insert(entries_.SortedPlace(name), name);
  ShowRows();
}

void TFileListBox::AddMany(std::vector<std::string> names) {
  if (Count() > 0) {
    EntryList::AddMany(std::move(names));
    return;
  }
  entries_.Arrange(names);
  entries_.ShowPrepared();
  ShowRows();
}

std::wstring TFileListBox::RowText(int row) const { return WideFromAnsi(entries_.Name(row)); }

void TFileListBox::ReadDirectory() {
  if (!shown_) return;
  HCURSOR before = nullptr;
  ReadingWaitCursor cursor([&] { before = SetCursor(LoadCursorW(nullptr, IDC_WAIT)); },
                           [&] { SetCursor(before); });
  entries_.Read(directory_, [&](std::size_t found) { cursor.EntryPlaced(found - 1); });
  entries_.ShowPrepared();
  ShowRows();
}

void TFileListBox::Draw(const DRAWITEMSTRUCT& item, int dpi) const {
  PaintRowBackground(item);
  const int row = static_cast<int>(item.itemID);
  if (row >= 0 && row < Count()) {
    const HICON icon = EntryIconImage(RowIcon(row));
    int text_left = item.rcItem.left + Scaled(kIconLeft, dpi);
    if (icon != nullptr) {
      DrawRowIcon(item.hDC, icon, text_left, item.rcItem, Scaled(kIconWidth, dpi),
                  Scaled(kIconHeight, dpi));
      text_left += Scaled(kIconWidth + kTextGap, dpi);
    }
    PaintRowText(item, RowText(row), text_left, DT_VCENTER);
  }
  PaintRowFocus(item);
}

int TFileListBox::RowHeight(int dpi) { return Scaled(kRowHeight, dpi); }

// Emptied first: a list box given the count it has keeps its selection.
void TFileListBox::ShowRows() {
  SendMessageW(handle_, LB_SETCOUNT, 0, 0);
  SendMessageW(handle_, LB_SETCOUNT, static_cast<WPARAM>(Count()), 0);
  InvalidateRect(handle_, nullptr, TRUE);
}

}  // namespace tallyfix
