// What screen readers get of the windows through the system's accessibility
// layer (AccessibleObjectFromWindow), as far as Wine provides it.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/win32_window_fixture.h"

namespace tallyfix::win32_test {
namespace {

// An accessible object, released with its holder.
class Held {
 public:
  Held() = default;
  ~Held() {
    if (object_ != nullptr) object_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  void** Out() { return reinterpret_cast<void**>(&object_); }
  IAccessible* operator->() const { return object_; }
  IAccessible* get() const { return object_; }

 private:
  IAccessible* object_ = nullptr;
};

// What a screen reader asks for.
void FromWindow(HWND window, Held& object) {
  ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       object.Out()),
            S_OK);
}

// The object the system makes for the control when the control has none.
void Standard(HWND window, Held& object) {
  ASSERT_EQ(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, object.Out()), S_OK);
}

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// A question's result and what came with it, as text.
struct Answer {
  HRESULT result;
  std::wstring text;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& answer, std::ostream* out) {
  *out << std::hex << "0x" << static_cast<unsigned long>(answer.result) << " "
       << testing::PrintToString(answer.text);
}

Answer Text(HRESULT result, BSTR text) {
  Answer answer{result, text != nullptr ? std::wstring(text) : std::wstring()};
  SysFreeString(text);
  return answer;
}

Answer NameOf(IAccessible* object, LONG child) {
  BSTR name = nullptr;
  const HRESULT result = object->get_accName(Child(child), &name);
  return Text(result, name);
}

// The answers that come from the system's object: the items' names and
// roles, the control's role, value and state, and how many items it has.
std::vector<Answer> SystemAnswers(IAccessible* object) {
  std::vector<Answer> answers;
  LONG count = -1;
  answers.push_back({object->get_accChildCount(&count), std::to_wstring(count)});
  for (const LONG child : {LONG{CHILDID_SELF}, LONG{1}, LONG{2}}) {
    if (child != CHILDID_SELF) answers.push_back(NameOf(object, child));
    BSTR value = nullptr;
    HRESULT result = object->get_accValue(Child(child), &value);
    answers.push_back(Text(result, value));
    for (const auto& question : {&IAccessible::get_accRole, &IAccessible::get_accState}) {
      VARIANT number;
      VariantInit(&number);
      result = (object->*question)(Child(child), &number);
      answers.push_back({result, number.vt == VT_I4 ? std::to_wstring(number.lVal) : L"-"});
      VariantClear(&number);
    }
  }
  return answers;
}

using AccessibilityWin32Test = Win32WindowTest;

TEST_F(AccessibilityWin32Test, EveryControlWithoutACaptionOfItsOwnIsNamed) {
  Write("a.txt");
  Write("b.txt");
  Open();
  const struct {
    HWND control;
    std::wstring name;
  } controls[] = {
      {form_->PMBtn, L"数値加減"},
      {form_->FileListBox1->Handle(), L"名前を変える項目"},
      {form_->DirectoryListBox1->Handle(), L"フォルダー一覧"},
      {form_->DriveComboBox1->Handle(), L"ドライブ"},
      {form_->ComboBox1, L"表示する種類"},
      {dialog_->NumEdit->UpButton(), L"1 増やす"},
      {dialog_->NumEdit->DownButton(), L"1 減らす"},
  };
  for (const auto& control : controls) {
    SCOPED_TRACE(testing::PrintToString(control.name));
    Held object;
    FromWindow(control.control, object);
    if (object.get() == nullptr) continue;
    EXPECT_EQ(NameOf(object.get(), CHILDID_SELF), (Answer{S_OK, control.name}));
  }
}

// The lists and selectors answer with an object of their own around the
// system's: everything but the control's own name is the system's.
TEST_F(AccessibilityWin32Test, ListsAndSelectorsAnswerAsTheSystemsObjectBesidesTheirName) {
  Write("a.txt");
  Write("b.txt");
  MakeFolder("sub");
  Open();
  for (const HWND control : {form_->FileListBox1->Handle(), form_->DirectoryListBox1->Handle(),
                             form_->DriveComboBox1->Handle(), form_->ComboBox1}) {
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(control));
    Held named;
    FromWindow(control, named);
    Held standard;
    Standard(control, standard);
    if (named.get() == nullptr || standard.get() == nullptr) continue;
    EXPECT_EQ(SystemAnswers(named.get()), SystemAnswers(standard.get()));

    HWND window = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(named.get(), &window), S_OK);
    EXPECT_EQ(window, control);
    // One identity, whichever of its interfaces is asked.
    IUnknown* identity = nullptr;
    IOleWindow* ole_window = nullptr;
    IUnknown* identity_again = nullptr;
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(named->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    ASSERT_EQ(named->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&ole_window)), S_OK);
    ASSERT_EQ(ole_window->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity_again)),
              S_OK);
    ASSERT_EQ(named->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    EXPECT_EQ(identity, identity_again);
    for (IUnknown* reference : {identity, static_cast<IUnknown*>(ole_window), identity_again,
                                static_cast<IUnknown*>(dispatch)}) {
      reference->Release();
    }
  }
}

}  // namespace
}  // namespace tallyfix::win32_test
