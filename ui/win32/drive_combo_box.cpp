#include "ui/win32/drive_combo_box.h"

#include <algorithm>
#include <utility>

#include "engine/shown_directory.h"
#include "ui/core/designed_sizes.h"
#include "ui/win32/row_painting.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix {
TDriveComboBox::TDriveComboBox(const ShownDirectory& directory, HWND parent, int id)
    : source_(directory.Drives()),
      selection_(directory.Drive()),
      handle_(CreateWindowExW(0, L"COMBOBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {}

std::wstring TDriveComboBox::RowText(int row) const {
  return WideFromAnsi(DriveRowText(selection_.Rows().at(static_cast<std::size_t>(row))));
}

void TDriveComboBox::CreateRows() {
  const int own = selection_.BuildRows(source_);
  for (int row = 0; row < static_cast<int>(selection_.Rows().size()); ++row) {
    SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(row).c_str()));
  }
  SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(own), 0);
  RaiseChange();
}

void TDriveComboBox::Picked() {
  const int row = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
  for (int events = selection_.Pick(row); events > 0; --events) RaiseChange();
}

void TDriveComboBox::SetOnChange(std::function<void()> on_change) {
  on_change_ = std::move(on_change);
}

void TDriveComboBox::Draw(const DRAWITEMSTRUCT& item, int dpi) const {
  PaintRowBackground(item);
  const int row = static_cast<int>(item.itemID);
  if (row >= 0 && row < static_cast<int>(selection_.Rows().size())) {
    const int icon_left = item.rcItem.left + Scaled(kDriveIconLeft, dpi);
    DrawRowIcon(item.hDC, DriveIconImage(selection_.Rows()[static_cast<std::size_t>(row)].type),
                icon_left, item.rcItem, Scaled(kDriveIconWidth, dpi),
                Scaled(kDriveIconHeight, dpi));
    PaintRowText(item, RowText(row), icon_left + Scaled(kDriveIconWidth + kDriveTextGap, dpi),
                 DT_VCENTER);
  }
  PaintRowFocus(item);
}

int TDriveComboBox::RowHeight(HFONT font, int dpi) {
  return std::max(FontHeight(font), Scaled(kDriveIconHeight, dpi));
}

void TDriveComboBox::RaiseChange() {
  if (on_change_) on_change_();
}

}  // namespace tallyfix
