/*
 * Paints rows of an owner-drawn control in system colours; the background goes first, as it fills
 * the whole row.
 */
#include "ui/win32/row_painting.h"

namespace tallyfix {
namespace {

bool IsSelected(const DRAWITEMSTRUCT& item) { return (item.itemState & ODS_SELECTED) != 0; }

}  // namespace

void PaintRowBackground(const DRAWITEMSTRUCT& item) {
  FillRect(item.hDC, &item.rcItem,
           GetSysColorBrush(IsSelected(item) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
}

void PaintRowText(const DRAWITEMSTRUCT& item, const std::wstring& text, int left, UINT format) {
  RECT area = item.rcItem;
  area.left = left;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(IsSelected(item) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            format | DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintRowFocus(const DRAWITEMSTRUCT& item) {
  // DrawFocusRect inverts pixels, so a second call on the same rectangle would erase it.
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace tallyfix
