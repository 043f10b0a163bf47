// What the layout tests read of real windows: rectangles as left, top,
// width and height, the pixel height of a window's font, the screen the
// test runs on, and each window's whole layout in one table.
#ifndef TALLYFIX_TESTS_SUPPORT_WIN32_LAYOUT_H_
#define TALLYFIX_TESTS_SUPPORT_WIN32_LAYOUT_H_

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/win32/command_progress_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/number_dialog.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix::win32_test {

// Left, top, width and height; a drop-down list leaves out its height,
// which is that of its field, not the one it was given.
using Box = std::vector<int>;
using Layout = std::map<std::string, Box>;

inline Box OuterBox(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

// In its parent's client area.
inline Box BoxIn(HWND child) {
  RECT at{};
  GetWindowRect(child, &at);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&at), 2);
  return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

inline Box ClientBox(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.left, client.top, client.right, client.bottom};
}

// The em height the window's font was made for.
inline int FontPixels(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

inline Layout BoxesIn(const std::vector<std::pair<std::string, HWND>>& children) {
  Layout layout;
  for (const auto& [name, child] : children) layout[name] = BoxIn(child);
  return layout;
}

// Whether the primary screen is width × height at dpi.
inline bool OnScreen(int width, int height, int dpi) {
  const HDC screen = GetDC(nullptr);
  const int screen_dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return GetSystemMetrics(SM_CXSCREEN) == width && GetSystemMetrics(SM_CYSCREEN) == height &&
         screen_dpi == dpi;
}

// Form1's controls in its client area, its lists' row heights and its
// controls' font heights.
inline Layout Form1Layout(const TForm1& form) {
  Layout layout = BoxesIn({{"PMBtn", form.PMBtn},
                           {"FileListBox1", form.FileListBox1->Handle()},
                           {"DirectoryListBox1", form.DirectoryListBox1->Handle()},
                           {"DriveComboBox1", form.DriveComboBox1->Handle()},
                           {"UpperBtn", form.UpperBtn},
                           {"LowerBtn", form.LowerBtn},
                           {"ComboBox1", form.ComboBox1},
                           {"Label1", form.Label1},
                           {"Label2", form.Label2}});
  layout["DriveComboBox1"].pop_back();
  layout["ComboBox1"].pop_back();
  const HWND drives = form.DriveComboBox1->Handle();
  layout["row heights"] = {
      static_cast<int>(SendMessageW(form.FileListBox1->Handle(), LB_GETITEMHEIGHT, 0, 0)),
      static_cast<int>(SendMessageW(form.DirectoryListBox1->Handle(), LB_GETITEMHEIGHT, 0, 0))};
  // A drive's row is as high as its text, which depends on the font found.
  const int text = FontHeight(reinterpret_cast<HFONT>(SendMessageW(drives, WM_GETFONT, 0, 0)));
  layout["drive field and rows over the text"] = {
      static_cast<int>(SendMessageW(drives, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) - text,
      static_cast<int>(SendMessageW(drives, CB_GETITEMHEIGHT, 0, 0)) - text};
  for (const HWND control :
       {form.PMBtn, form.FileListBox1->Handle(), form.DirectoryListBox1->Handle(), drives,
        form.UpperBtn, form.LowerBtn, form.ComboBox1, form.Label1, form.Label2}) {
    layout["font heights"].push_back(FontPixels(control));
  }
  return layout;
}

// Form1's layout at 144 DPI: the designed one times one and a half, halves
// rounded up.
inline Layout Form1At144Dpi() {
  return {
      {"PMBtn", {228, 296, 98, 38}},
      {"FileListBox1", {300, 48, 266, 230}},
      {"DirectoryListBox1", {12, 48, 266, 230}},
      {"DriveComboBox1", {12, 12, 266}},
      {"UpperBtn", {12, 296, 98, 38}},
      {"LowerBtn", {120, 296, 98, 38}},
      {"ComboBox1", {372, 12, 134}},
      {"Label1", {351, 293, 200, 24}},
      {"Label2", {339, 317, 218, 18}},
      // 16 for an entry or a folder.
      {"row heights", {24, 24}},
      // The drop-down's field adds its own 4 pixels.
      {"drive field and rows over the text", {4, 0}},
      // 12 pixels, Label1's 16.
      {"font heights", {18, 18, 18, 18, 18, 18, 18, 24, 18}},
  };
}

// Whether a label is wide and high enough for its whole text on one line in
// its font.
inline bool HoldsItsText(HWND label) {
  const SIZE text = TextSize(label, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  RECT client{};
  GetClientRect(label, &client);
  return text.cx > 0 && client.right >= text.cx && client.bottom >= text.cy;
}

// Dalog1's client area, its controls and the edit's font height. The label's
// size is the designed one or more, as its text in the font found needs.
inline Layout Dalog1Layout(const TDalog1& dialog) {
  Layout layout = BoxesIn({{"Label1", dialog.Label1},
                           {"NumEdit", dialog.NumEdit->Handle()},
                           {"Button1", dialog.Button1}});
  const Box label = layout["Label1"];
  layout["Label1"] = {label[0], label[1]};
  layout["Label1 at least"] = {label[2] >= Scaled(97, WindowDpi(dialog.Handle())),
                               label[3] >= Scaled(12, WindowDpi(dialog.Handle()))};
  layout["Label1 holds its text"] = {HoldsItsText(dialog.Label1)};
  layout["client"] = ClientBox(dialog.Handle());
  layout["font height"] = {FontPixels(dialog.NumEdit->Handle())};
  return layout;
}

inline Layout Dalog1At144Dpi() {
  return {{"client", {0, 0, 360, 149}},
          {"Label1", {24, 12}},
          {"Label1 at least", {true, true}},
          {"Label1 holds its text", {true}},
          {"NumEdit", {84, 48, 194, 32}},
          {"Button1", {132, 96, 98, 38}},
          {"font height", {18}}};
}

// The progress window's client area, its controls and the button's font height.
inline Layout ProgressLayout(const CommandProgressWindow& progress) {
  Layout layout = BoxesIn({{"CaptionLabel", progress.CaptionLabel},
                           {"CountLabel", progress.CountLabel},
                           {"NameLabel", progress.NameLabel},
                           {"Bar", progress.Bar},
                           {"StopBtn", progress.StopBtn}});
  layout["client"] = ClientBox(progress.Handle());
  layout["font height"] = {FontPixels(progress.StopBtn)};
  return layout;
}

inline Layout ProgressAt144Dpi() {
  return {{"client", {0, 0, 390, 165}},
          {"CaptionLabel", {18, 15, 180, 21}},
          {"CountLabel", {198, 15, 174, 21}},
          {"NameLabel", {18, 45, 354, 21}},
          {"Bar", {18, 75, 354, 21}},
          {"StopBtn", {147, 111, 98, 38}},
          {"font height", {18}}};
}

}  // namespace tallyfix::win32_test

#endif  // TALLYFIX_TESTS_SUPPORT_WIN32_LAYOUT_H_
