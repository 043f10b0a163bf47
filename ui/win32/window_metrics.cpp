/*
 * Finds the DPI that applies to a window or a point and uses it to place children, make fonts and
 * measure text and frames. The DPI comes from the per-monitor calls where the system has them,
 * otherwise from the screen. Sizes passed with a dpi are designed pixels and go through Scaled;
 * the measuring functions answer in device pixels.
 */
#include "ui/win32/window_metrics.h"

#include <string>

namespace tallyfix {
namespace {

// Windows 10's per-monitor calls, looked up so the program still starts on
// older systems, where the screen's DPI holds for every window.
template <typename Function>
Function SystemCall(const wchar_t* module, const char* name) {
  // The module is never freed, since the callers keep the function's address in a static.
  const HMODULE loaded = GetModuleHandleW(module) ? GetModuleHandleW(module) : LoadLibraryW(module);
  if (loaded == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name)));
}

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignedDpi;
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  // Looked up on the first call only; a null is remembered too and leads to ScreenDpi from then
  // on.
  static const auto get_dpi = SystemCall<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
  if (get_dpi != nullptr && window != nullptr) {
    // The call answers 0 for an invalid window, which falls through to the screen's DPI.
    if (const UINT dpi = get_dpi(window); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

int DpiAt(POINT point) {
  // MDT_EFFECTIVE_DPI is 0.
  using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto get_dpi = SystemCall<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  // A point outside every monitor counts as on the primary one.
  if (get_dpi != nullptr &&
      SUCCEEDED(get_dpi(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) && y > 0) {
    return static_cast<int>(y);
  }
  return ScreenDpi();
}

void PlaceAt(HWND child, int left, int top, int width, int height, int dpi) {
  // Each value is scaled and rounded by itself: at 144 DPI a width of 75 is 112.5 and becomes 113.
  SetWindowPos(child, nullptr, Scaled(left, dpi), Scaled(top, dpi), Scaled(width, dpi),
               Scaled(height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT MakeWindowFont(int pixel_height, bool bold, int dpi) {
  // A negative height asks for the height of the characters, without the internal leading that a
  // positive one would include. 12 at 144 DPI becomes -18.
  return CreateFontW(-Scaled(pixel_height, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
}

int FontHeight(HFONT font) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The old font goes back in before the DC is released, so the caller can delete font afterwards.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return static_cast<int>(metrics.tmHeight);
}

SIZE TextSize(HWND window, HFONT font) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

SIZE OuterSize(HWND window, int width, int height) {
  RECT rect{0, 0, width, height};
  // The rectangle grows outwards from the client area, so left and top turn negative: borders of 8
  // make a width of 400 run from -8 to 408, which is 416. A menu counts as a single row, even if
  // it wraps.
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                     GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void TakeSuggestedRect(HWND window, LPARAM suggested) {
  // The rectangle is already in device pixels for the new DPI, so it is not scaled again.
  const RECT& rect = *reinterpret_cast<const RECT*>(suggested);
  SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tallyfix
