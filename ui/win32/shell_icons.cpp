#include "ui/win32/shell_icons.h"

#include <shellapi.h>

#include <map>

namespace tallyfix {
namespace {

// The system's stock icon; where the system has none, the icon it gives a
// file of the like name and attributes, which it never opens.
HICON StockIcon(SHSTOCKICONID id, const wchar_t* like_name, DWORD like_attributes,
                UINT like_flags = 0) {
  static std::map<SHSTOCKICONID, HICON> loaded;
  if (const auto found = loaded.find(id); found != loaded.end()) return found->second;
  SHSTOCKICONINFO stock{};
  stock.cbSize = sizeof stock;
  HICON icon = nullptr;
  // Wine answers success and gives no icon.
  if (SUCCEEDED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &stock))) icon = stock.hIcon;
  if (icon == nullptr) {
    SHFILEINFOW like{};
    if (SHGetFileInfoW(like_name, like_attributes, &like, sizeof like,
                       SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | like_flags) != 0) {
      icon = like.hIcon;
    }
  }
  // A null is kept too, so a lookup that failed is not tried again.
  loaded[id] = icon;
  return icon;
}

HICON DriveIcon(SHSTOCKICONID id) { return StockIcon(id, L"C:\\", FILE_ATTRIBUTE_DIRECTORY); }

}  // namespace

HICON EntryIconImage(EntryIcon icon) {
  switch (icon) {
    case EntryIcon::kNone: return nullptr;
    case EntryIcon::kExecutable:
      return StockIcon(SIID_APPLICATION, L"a.exe", FILE_ATTRIBUTE_NORMAL);
    case EntryIcon::kFile: break;
  }
  return StockIcon(SIID_DOCNOASSOC, L"a", FILE_ATTRIBUTE_NORMAL);
}

HICON FolderIconImage(FolderIcon icon) {
  if (icon == FolderIcon::kClosed) return StockIcon(SIID_FOLDER, L"a", FILE_ATTRIBUTE_DIRECTORY);
  return StockIcon(SIID_FOLDEROPEN, L"a", FILE_ATTRIBUTE_DIRECTORY, SHGFI_OPENICON);
}

HICON DriveIconImage(platform::DriveType type) {
  switch (type) {
    case platform::DriveType::kRemovable: return DriveIcon(SIID_DRIVEREMOVE);
    case platform::DriveType::kCdRom: return DriveIcon(SIID_DRIVECD);
    case platform::DriveType::kNetwork: return DriveIcon(SIID_DRIVENET);
    case platform::DriveType::kRamDisk: return DriveIcon(SIID_DRIVERAM);
    case platform::DriveType::kFixed: break;
  }
  return DriveIcon(SIID_DRIVEFIXED);
}

void DrawRowIcon(HDC dc, HICON icon, int left, const RECT& row, int width, int height) {
  if (icon == nullptr) return;
  // A row from 40 to 60 with a 16-pixel icon gives 40 + (20 - 16) / 2 = 42.
  const int top = row.top + (row.bottom - row.top - height) / 2;
  DrawIconEx(dc, left, top, icon, width, height, 0, nullptr, DI_NORMAL);
}

}  // namespace tallyfix
