// Start-up on a display: the platform Qt uses, the message when no display
// opens, and the program's icon.
#ifndef TALLYFIX_UI_QT_DISPLAY_START_H_
#define TALLYFIX_UI_QT_DISPLAY_START_H_

#include <QApplication>
#include <QIcon>
#include <memory>
#include <string>

namespace tallyfix {

// The platform to ask Qt for, or empty to leave Qt's choice. Under Wayland
// with XWayland at hand it is "xcb": a Wayland client cannot place its
// windows, and the windows open at their designed positions. A platform the
// user chose is kept.
std::string ChosenPlatform(const char* qt_qpa_platform, const char* wayland_display,
                           const char* display);

// One line, in Japanese and English, for when no display can be opened.
std::string NoDisplayMessage(const char* qt_qpa_platform, const char* display);

// The program's icon in every size it is drawn in, built into the program.
QIcon ProgramIcon();

// Creates the application object. When it cannot open a display, writes
// NoDisplayMessage to standard error and ends the process with exit code 1
// instead of Qt's abort; Qt's own lines about it are dropped then.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_DISPLAY_START_H_
