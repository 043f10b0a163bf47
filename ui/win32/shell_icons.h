// The system's small icons for the rows of the three lists, loaded once.
#ifndef TALLYFIX_UI_WIN32_SHELL_ICONS_H_
#define TALLYFIX_UI_WIN32_SHELL_ICONS_H_

#include <windows.h>

#include "platform/drives.h"
#include "ui/core/directory_rows.h"
#include "ui/core/entry_list_model.h"

namespace tallyfix {

// Null where the system has none.
HICON EntryIconImage(EntryIcon icon);
HICON FolderIconImage(FolderIcon icon);
HICON DriveIconImage(platform::DriveType type);

// Draws icon at left, centred in the row's height, at width × height.
void DrawRowIcon(HDC dc, HICON icon, int left, const RECT& row, int width, int height);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_SHELL_ICONS_H_
