// The Windows program's start-up and message loop.
#ifndef TALLYFIX_UI_WIN32_APPLICATION_H_
#define TALLYFIX_UI_WIN32_APPLICATION_H_

namespace tallyfix {

// Shows Form1, with Dalog1 created hidden, and runs the message loop until
// Form1 closes; the program's exit code.
int RunTallyfix();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_WIN32_APPLICATION_H_
