// What screen readers get of the windows through the system's accessibility
// layer (AccessibleObjectFromWindow), as far as Wine provides it.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

#include "support/win32_window_fixture.h"

namespace tallyfix::win32_test {
namespace {

std::wstring AccessibleName(HWND window) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    return L"<no accessible object>";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  accessible->get_accName(self, &name);
  const std::wstring text = name != nullptr ? std::wstring(name) : std::wstring();
  SysFreeString(name);
  accessible->Release();
  return text;
}

using AccessibilityWin32Test = Win32WindowTest;

TEST_F(AccessibilityWin32Test, TheListsAndTheSpinButtonsAreNamed) {
  Open();
  EXPECT_EQ(AccessibleName(form_->FileListBox1->Handle()), L"名前を変える項目");
  EXPECT_EQ(AccessibleName(form_->DirectoryListBox1->Handle()), L"フォルダー一覧");
  EXPECT_EQ(AccessibleName(dialog_->NumEdit->UpButton()), L"1 増やす");
  EXPECT_EQ(AccessibleName(dialog_->NumEdit->DownButton()), L"1 減らす");
  EXPECT_EQ(AccessibleName(form_->PMBtn), L"数値加減");
}

}  // namespace
}  // namespace tallyfix::win32_test
