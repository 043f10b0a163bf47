// Tallyfix.exe itself, started in a prepared folder and looked at from
// another process, then closed through its close box; and its manifest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/win32_fixtures.h"
#include "support/win32_layout.h"
#include "support/win32_program.h"
#include "ui/win32/window_metrics.h"

namespace tallyfix::win32_test {
namespace {

using ::testing::HasSubstr;

TEST(ProgramWin32Test, StartsShowingForm1ListingItsFolderAndEndsByTheCloseBox) {
  const Win32TempDir folder;
  WriteFileBytes(folder / "a.txt", "a");
  WriteFileBytes(folder / "b.txt", "b");
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram(folder.path(), process)) << "cannot start " << TALLYFIX_PROGRAM;
  const StartedProgram started(process);
  const HWND form = MainWindowOf(process.dwProcessId);
  ASSERT_NE(form, nullptr);

  wchar_t title[32] = {};
  GetWindowTextW(form, title, 32);
  EXPECT_EQ(std::wstring(title), L"Tallyfix");
  const int dpi = WindowDpi(form);
  EXPECT_EQ(OuterBox(form),
            (Box{Scaled(285, dpi), Scaled(165, dpi), Scaled(394, dpi), Scaled(276, dpi)}));
  // The entry list is the first list box; its rows are the folder's files.
  const HWND entries = FindWindowExW(form, nullptr, L"ListBox", nullptr);
  EXPECT_EQ(SendMessageW(entries, LB_GETCOUNT, 0, 0), 2);

  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
  DWORD exit_code = 1;
  GetExitCodeProcess(process.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 0u);
}

// Wine lays out every program at the screen's DPI, whatever it declares;
// so the declaration is read from the program as built.
TEST(ProgramWin32Test, DeclaresItselfAwareOfEachMonitorsDpi) {
  const HMODULE program = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << "cannot read " << TALLYFIX_PROGRAM;
  const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
  std::string manifest;
  if (found != nullptr) {
    manifest.assign(static_cast<const char*>(LockResource(LoadResource(program, found))),
                    SizeofResource(program, found));
  }
  FreeLibrary(program);
  EXPECT_THAT(manifest, HasSubstr(">PerMonitorV2, PerMonitor</dpiAwareness>"));
  EXPECT_THAT(manifest, HasSubstr(">true/pm</dpiAware>"));
}

}  // namespace
}  // namespace tallyfix::win32_test
