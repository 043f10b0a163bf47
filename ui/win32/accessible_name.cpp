#include "ui/win32/accessible_name.h"

#include <commctrl.h>
// The GUIDs of <oleacc.h> are defined here: liboleacc's IID_IAccessible is
// the import of the library's data, not the GUID.
#include <initguid.h>
#include <oleacc.h>

#include <string>
#include <utility>

#include "ui/win32/named_accessible.h"

namespace tallyfix {
namespace {

constexpr UINT_PTR kSubclassId = 1;

struct Naming {
  std::wstring name;
  RowName row_name;
  CurrentValue value;
};

// A list or selector has no caption of its own, and a selector's text is
// its selected row: the name comes with the object the control answers
// WM_GETOBJECT with, which every system asks for first. Annotations
// (IAccPropServices) would not do: Wine's service only pretends to take them.
LRESULT CALLBACK AnswerNamed(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR naming_data) {
  const auto* naming = reinterpret_cast<const Naming*>(naming_data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(control, &AnswerNamed, kSubclassId);
    delete naming;
    return DefSubclassProc(control, message, wparam, lparam);
  }
  // The identifier is 32 bits, sign-extended by some senders.
  if (message != WM_GETOBJECT || static_cast<DWORD>(lparam) != static_cast<DWORD>(OBJID_CLIENT)) {
    return DefSubclassProc(control, message, wparam, lparam);
  }
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard)))) {
    return DefSubclassProc(control, message, wparam, lparam);
  }
  IAccessible* named =
      MakeNamedAccessible(standard, control, naming->name, naming->row_name, naming->value);
  standard->Release();
  const LRESULT answer = LresultFromObject(IID_IAccessible, wparam, named);
  named->Release();
  // Without COM the system's unnamed object is still better than none.
  return SUCCEEDED(static_cast<HRESULT>(answer))
             ? answer
             : DefSubclassProc(control, message, wparam, lparam);
}

}  // namespace

void NameForScreenReaders(HWND control, const wchar_t* name, RowName row_name, CurrentValue value) {
  SetWindowSubclass(
      control, &AnswerNamed, kSubclassId,
      reinterpret_cast<DWORD_PTR>(new Naming{name, std::move(row_name), std::move(value)}));
}

}  // namespace tallyfix
