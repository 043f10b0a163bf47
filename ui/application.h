// Start-up: the application title, the two windows and the message loop.
#ifndef TALLYFIX_UI_APPLICATION_H_
#define TALLYFIX_UI_APPLICATION_H_

namespace tallyfix {

// Runs Tallyfix on the existing application object: sets the title, creates
// Form1 and the hidden Dalog1, shows Form1 and runs the message loop until
// Form1 closes. Returns the loop's exit code.
int RunTallyfix();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_APPLICATION_H_
