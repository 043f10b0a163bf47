// Start-up: the application title, the two windows and the message loop.
#ifndef TALLYFIX_UI_QT_APPLICATION_H_
#define TALLYFIX_UI_QT_APPLICATION_H_

#include "platform/drives.h"

namespace tallyfix {

class ProgressObserver;

// Runs Tallyfix on the existing application object: sets the title, creates
// Form1 and the hidden Dalog1, shows Form1 and runs the message loop until
// Form1 closes. Returns the loop's exit code. drives and observer as TForm1
// takes them.
int RunTallyfix(const platform::DriveSource& drives = platform::SystemDrives(),
                ProgressObserver* observer = nullptr);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_APPLICATION_H_
