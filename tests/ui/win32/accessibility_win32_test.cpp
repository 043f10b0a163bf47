// What screen readers get of the windows through the system's accessibility
// layer (AccessibleObjectFromWindow), as far as Wine provides it.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <ostream>
#include <string>
#include <utility>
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

Answer ValueOf(IAccessible* object, LONG child) {
  BSTR value = nullptr;
  const HRESULT result = object->get_accValue(Child(child), &value);
  return Text(result, value);
}

// The answers that come from the system's object: the items' values, roles
// and states, and their names unless they are a list's rows; the control's
// role and state, its value unless it is a selector's, and how many items it
// has.
std::vector<Answer> SystemAnswers(IAccessible* object, bool item_names) {
  std::vector<Answer> answers;
  LONG count = -1;
  answers.push_back({object->get_accChildCount(&count), std::to_wstring(count)});
  for (const LONG child : {LONG{CHILDID_SELF}, LONG{1}, LONG{2}}) {
    if (child != CHILDID_SELF && item_names) answers.push_back(NameOf(object, child));
    if (child != CHILDID_SELF || !item_names) answers.push_back(ValueOf(object, child));
    for (const auto& question : {&IAccessible::get_accRole, &IAccessible::get_accState}) {
      VARIANT number;
      VariantInit(&number);
      const HRESULT result = (object->*question)(Child(child), &number);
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
      {dialog_->NumEdit->Handle(), L"いくつ足しますか？"},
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

// As on Linux: a selector's value is its current item, the number field's
// the text as typed, which need not be a number.
TEST_F(AccessibilityWin32Test, SelectorsTellTheirCurrentItemAndTheFieldItsRawText) {
  Open();
  const std::wstring drive = form_->DriveComboBox1->RowText(0);
  const HWND field = dialog_->NumEdit->Handle();
  std::vector<std::pair<HWND, std::wstring>> seen;
  const auto read = [&](HWND control) {
    Held object;
    FromWindow(control, object);
    if (object.get() != nullptr)
      seen.push_back({control, ValueOf(object.get(), CHILDID_SELF).text});
  };
  read(form_->DriveComboBox1->Handle());
  read(form_->ComboBox1);
  SendMessageW(form_->ComboBox1, CB_SETCURSEL, 1, 0);
  read(form_->ComboBox1);
  for (const wchar_t* typed : {L"--1", L"abc", L"10"}) {
    dialog_->NumEdit->SetText(typed);
    read(field);
  }
  const std::vector<std::pair<HWND, std::wstring>> expected = {
      {form_->DriveComboBox1->Handle(), drive},
      {form_->ComboBox1, L"File"},
      {form_->ComboBox1, L"Folder"},
      {field, L"--1"},
      {field, L"abc"},
      {field, L"10"}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(drive.empty());
}

// The lists keep no strings, so the system's object cannot name their rows.
TEST_F(AccessibilityWin32Test, TheListsRowsAreNamedAsTheyShow) {
  Write("a.txt");
  Write("b.txt");
  MakeFolder("sub");
  Open();
  const TDirectoryListBox& directories = *form_->DirectoryListBox1;
  const int directory_rows = static_cast<int>(directories.Rows().size());
  ASSERT_GE(directory_rows, 2);
  const struct {
    HWND control;
    std::vector<std::wstring> rows;
  } lists[] = {
      {form_->FileListBox1->Handle(), {L"a.txt", L"b.txt"}},
      {directories.Handle(),
       {directories.RowText(0), directories.RowText(directory_rows - 1)}},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(list.control));
    Held object;
    FromWindow(list.control, object);
    if (object.get() == nullptr) continue;
    const LONG count = static_cast<LONG>(SendMessageW(list.control, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(NameOf(object.get(), 1), (Answer{S_OK, list.rows.front()}));
    EXPECT_EQ(NameOf(object.get(), count), (Answer{S_OK, list.rows.back()}));
    // Past the last row the system's object answers.
    Held standard;
    Standard(list.control, standard);
    if (standard.get() == nullptr) continue;
    EXPECT_EQ(NameOf(object.get(), count + 1), NameOf(standard.get(), count + 1));
  }
  EXPECT_EQ(directories.RowText(directory_rows - 1), L"sub");
}

// The lists and selectors answer with an object of their own around the
// system's: everything but the names of the control and of a list's rows is
// the system's.
TEST_F(AccessibilityWin32Test, ListsAndSelectorsAnswerAsTheSystemsObjectBesidesTheirNames) {
  Write("a.txt");
  Write("b.txt");
  MakeFolder("sub");
  Open();
  const struct {
    HWND control;
    bool named_rows;
  } controls[] = {{form_->FileListBox1->Handle(), true},
                  {form_->DirectoryListBox1->Handle(), true},
                  {form_->DriveComboBox1->Handle(), false},
                  {form_->ComboBox1, false}};
  for (const auto& [control, named_rows] : controls) {
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(control));
    Held named;
    FromWindow(control, named);
    Held standard;
    Standard(control, standard);
    if (named.get() == nullptr || standard.get() == nullptr) continue;
    EXPECT_EQ(SystemAnswers(named.get(), !named_rows), SystemAnswers(standard.get(), !named_rows));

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
