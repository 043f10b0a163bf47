// Painting one row of an owner-drawn list: its background, its text and its
// focus frame, in the system's colours.
#ifndef TALLYFIX_UI_WIN32_ROW_PAINTING_H_
#define TALLYFIX_UI_WIN32_ROW_PAINTING_H_

#include <windows.h>

#include <string>

namespace tallyfix {

void PaintRowBackground(const DRAWITEMSTRUCT& item);
// text from left to the row's right edge, on one line, "&" as it stands;
// format adds the vertical placement (DT_TOP, DT_VCENTER).
void PaintRowText(const DRAWITEMSTRUCT& item, const std::wstring& text, int left, UINT format);
void PaintRowFocus(const DRAWITEMSTRUCT& item);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_ROW_PAINTING_H_
