#include "ui/win32/directory_list_box.h"

#include <algorithm>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/designed_sizes.h"
#include "ui/win32/row_painting.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
TDirectoryListBox::TDirectoryListBox(ShownDirectory& directory, HWND parent, int id)
    : directory_(directory),
      handle_(CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                                  LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOINTEGRALHEIGHT |
                                  LBS_WANTKEYBOARDINPUT,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {}

const std::string& TDirectoryListBox::Directory() const { return directory_.Path(); }

std::wstring TDirectoryListBox::RowText(int row) const {
  return WideFromAnsi(rows_.at(static_cast<std::size_t>(row)).name);
}

void TDirectoryListBox::BuildRows() {
  rows_ = DirectoryRows(Directory(), SortedForDisplay(directory_.ShownSubdirectories()));
  SendMessageW(handle_, LB_SETCOUNT, rows_.size(), 0);
  const int levels = LevelCount(Directory());
  SendMessageW(handle_, LB_SETTOPINDEX, 0, 0);
  SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(levels - 1), 0);
  InvalidateRect(handle_, nullptr, TRUE);
}

void TDirectoryListBox::Rebuild() {
  BuildRows();
  if (on_change_) on_change_();
}

void TDirectoryListBox::OpenRow(int row) {
  const std::string target = RowTarget(directory_, rows_, row);
  if (target.empty()) return;
  directory_.Enter(target);
  Rebuild();
}

void TDirectoryListBox::OpenHighlightedRow() {
  OpenRow(static_cast<int>(SendMessageW(handle_, LB_GETCURSEL, 0, 0)));
}

void TDirectoryListBox::SetOnChange(std::function<void()> on_change) {
  on_change_ = std::move(on_change);
}

void TDirectoryListBox::Draw(const DRAWITEMSTRUCT& item, int dpi) const {
  PaintRowBackground(item);
  const int row = static_cast<int>(item.itemID);
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    const DirectoryRow& shown = rows_[static_cast<std::size_t>(row)];
    const int icon_left = item.rcItem.left + Scaled(shown.icon_left, dpi);
    DrawRowIcon(item.hDC, FolderIconImage(shown.icon), icon_left, item.rcItem,
                Scaled(kFolderIconWidth, dpi), Scaled(kFolderIconHeight, dpi));
    PaintRowText(item, RowText(row), icon_left + Scaled(kFolderIconWidth + kFolderTextGap, dpi),
                 DT_TOP);
  }
  PaintRowFocus(item);
}

int TDirectoryListBox::RowHeight(HFONT font, int dpi) {
  return std::max(FontHeight(font), Scaled(kFolderIconHeight + 1, dpi));
}

}  // namespace tallyfix
