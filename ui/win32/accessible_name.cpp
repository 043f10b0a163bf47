#include "ui/win32/accessible_name.h"

// The GUIDs of the annotation service are defined here.
#include <initguid.h>
#include <oleacc.h>

namespace tallyfix {

// A list or selector has no caption of its own, so the name is annotated on
// the accessible object the system makes for it. A list box takes it as its
// window text too, which it never shows: where the system has no annotations
// (Wine), its accessible object is named by that text.
void NameForScreenReaders(HWND control, const wchar_t* name) {
  wchar_t class_name[16] = {};
  GetClassNameW(control, class_name, 16);
  if (lstrcmpiW(class_name, L"ListBox") == 0) SetWindowTextW(control, name);
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                           name);
  services->Release();
}

}  // namespace tallyfix
