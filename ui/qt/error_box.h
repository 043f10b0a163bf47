// The application's error handler: the error box and the guard around every
// entry from the event loop.
#ifndef TALLYFIX_UI_QT_ERROR_BOX_H_
#define TALLYFIX_UI_QT_ERROR_BOX_H_

#include <exception>
#include <string_view>
#include <utility>

namespace tallyfix {

// Application-modal box: stop icon, "OK", the application title, and the
// message with ErrorBoxText's full-stop rule.
void ShowErrorBox(std::string_view message);

// Runs a handler from the event loop. An error ends it, with every handler it
// ran nested, and shows the error box; nothing unwinds into Qt.
template <typename Handler>
void RunGuarded(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_ERROR_BOX_H_
