// What screen readers see of the windows: names, roles, values, texts,
// states, the number field's label and the spin buttons' actions; in this
// process, and over the real accessibility bus as a screen reader reads it.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "support/made_up_drives.h"
#include "support/scoped_current_directory.h"
#include "support/session_bus.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "support/x_server.h"
#include "ui/qt/command_progress_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"

namespace tallyfix {
namespace {

// Qt builds the interface at the first request and then keeps it for the widget, so callers may
// hold the pointer while the widget lives and must not delete it. Where Qt has no interface to
// give, the result is null, and the helpers below dereference it unchecked.
QAccessibleInterface* Accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The names of the labels that point at the control.
QStringList LabelNames(QWidget* widget) {
  // The match flag limits the relations to label ones, so each pair's object is a label and its
  // relation needs no look. A control that no label points at gives an empty list.
  QStringList names;
  for (const auto& [label, relation] : Accessible(widget)->relations(QAccessible::Label)) {
    names.append(label->text(QAccessible::Name));
  }
  return names;
}

// gtest builds a new fixture for each test, so a text or index set in one test does not reach the
// next. The windows are not shown here: names, roles, values and actions must be right on hidden
// widgets too. Checks that need the focus build and show a window of their own.
class AccessibilityTest : public testing::Test {
 protected:
  TForm1 form_;
  TDalog1 dialog_;
};

// Each control speaks its own name; the selectors and the number field add
// their current value.
TEST_F(AccessibilityTest, ListsSelectorsFieldAndSpinButtonsAreNamed) {
  // Both values are set before the table is built, because the table reads the drive selector's
  // current text at that moment and the fixed texts "Folder" and "-12" must match the controls by
  // the time the loop runs.
  form_.ComboBox1->setCurrentIndex(1);
  dialog_.NumEdit->SetText("-12");
  struct Case {
    const char* what;
    QWidget* widget;
    QAccessible::Role role;
    QString name;
    // Unset means that the value is not compared at all, not that it must be empty.
    std::optional<QString> value;
    // Compared in full, so an empty list demands that no label points at the control. The number
    // field alone has one, with the same text as its own name.
    QStringList labels;
  };
  const std::vector<Case> cases = {
      {"entry list", form_.FileListBox1, QAccessible::List, "名前を変える項目", std::nullopt, {}},
      {"directory list", form_.DirectoryListBox1, QAccessible::List, "フォルダー一覧", std::nullopt,
       {}},
      {"drive selector", form_.DriveComboBox1, QAccessible::ComboBox, "ドライブ",
       form_.DriveComboBox1->currentText(), {}},
      {"mode selector", form_.ComboBox1, QAccessible::ComboBox, "表示する種類", "Folder", {}},
      {"number field", dialog_.NumEdit, QAccessible::SpinBox, "いくつ足しますか？", "-12",
       {"いくつ足しますか？"}},
      {"upper spin button", TSpinEditPeer::UpButton(*dialog_.NumEdit), QAccessible::Button,
       "1 増やす", std::nullopt, {}},
      {"lower spin button", TSpinEditPeer::DownButton(*dialog_.NumEdit), QAccessible::Button,
       "1 減らす", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QAccessibleInterface* accessible = Accessible(c.widget);
    // Fatal, since the next lines dereference the pointer; the checks after it are not, so one run
    // reports every mismatch of a control.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    if (c.value) {
      EXPECT_EQ(accessible->text(QAccessible::Value), *c.value);
    }
    EXPECT_EQ(LabelNames(c.widget), c.labels);
  }
  // An interface may take its name from something other than the widget's own property, so the
  // property is checked as well.
  EXPECT_EQ(form_.DriveComboBox1->accessibleName(), "ドライブ");
  EXPECT_EQ(form_.ComboBox1->accessibleName(), "表示する種類");
}

TEST_F(AccessibilityTest, ASelectorsValueFollowsItsItemAndItsListIsItsChild) {
  // Fetched once, before the index changes, so the same interface has to report the new item each
  // time instead of a text kept from its creation.
  QAccessibleInterface* selector = Accessible(form_.ComboBox1);
  for (const int index : {0, 1}) {
    form_.ComboBox1->setCurrentIndex(index);
    EXPECT_EQ(selector->text(QAccessible::Value), form_.ComboBox1->itemText(index));
    // The name must stay what it was while the value changes; the two are not allowed to mix.
    EXPECT_EQ(selector->text(QAccessible::Name), "表示する種類");
  }
  // The count must hold before child(0) is used. The child is then checked both ways: its object
  // is the combo box's own view, and its index leads back to 0.
  ASSERT_EQ(selector->childCount(), 1);
  EXPECT_EQ(selector->child(0)->object(), form_.ComboBox1->view());
  EXPECT_EQ(selector->indexOfChild(selector->child(0)), 0);
  ASSERT_NE(selector->actionInterface(), nullptr);
  EXPECT_TRUE(selector->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::showMenuAction()));
}

TEST_F(AccessibilityTest, TheNumberFieldIsASpinBoxWithItsNumberAsValue) {
  QAccessibleValueInterface* value = Accessible(dialog_.NumEdit)->valueInterface();
  ASSERT_NE(value, nullptr);
  struct Case {
    QString text;
    // The lowest int is written as -2147483647 - 1, because 2147483648 itself does not fit an int.
    // In the table "$10" gives 16: the dollar sign marks hexadecimal digits.
    int number;
  };
  // Text that is no integer counts as 0, as the spin buttons count it.
  for (const Case& c : std::vector<Case>{
           {"5", 5}, {"-2147483648", -2147483647 - 1}, {"$10", 16}, {"abc", 0}, {"", 0}}) {
    dialog_.NumEdit->SetText(c.text);
    EXPECT_EQ(value->currentValue().toInt(), c.number) << c.text.toStdString();
  }
  // The limits are read as 64-bit numbers, so a limit outside the int range would show up here and
  // not be cut down to fit first.
  EXPECT_EQ(value->minimumValue().toLongLong(), -2147483648LL);
  EXPECT_EQ(value->maximumValue().toLongLong(), 2147483647LL);
  EXPECT_EQ(value->minimumStepSize().toInt(), 1);
  // Setting a number writes it into the field as decimal text, replacing the empty text that the
  // loop left.
  value->setCurrentValue(42);
  EXPECT_EQ(dialog_.NumEdit->Text(), "42");
}

// The field's whole text as typed, as a spin box with an edit inside shows
// it, next to its number; edits through the interface change the text.
TEST_F(AccessibilityTest, TheNumberFieldsTextIsWhatWasTypedAndCanBeEdited) {
  // All three interfaces come from the one object and must be there together: the field keeps the
  // spin box role and its number while it also offers its text.
  QAccessibleInterface* field = Accessible(dialog_.NumEdit);
  QAccessibleTextInterface* text = field->textInterface();
  QAccessibleEditableTextInterface* editable = field->editableTextInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(editable, nullptr);
  ASSERT_NE(field->valueInterface(), nullptr);
  EXPECT_EQ(field->role(), QAccessible::SpinBox);
  for (const QString& typed :
       {QStringLiteral("--1"), QStringLiteral("abc"), QStringLiteral("10"), QString()}) {
    dialog_.NumEdit->SetText(typed);
    // The empty string is among the cases: its count is 0 and text(0, 0) must be empty.
    EXPECT_EQ(text->characterCount(), typed.size());
    EXPECT_EQ(text->text(0, text->characterCount()), typed);
    // The Value text is the raw text, not the number. For "abc" it reads "abc", although the value
    // interface counts that text as 0.
    EXPECT_EQ(field->text(QAccessible::Value), typed);
  }
  // The offsets count characters and the end is exclusive. Inserting "-" at 0 turns "12" into
  // "-12"; replacing 1 to 3, the "12", gives "-7x"; deleting 2 to 3 removes the "x" and leaves
  // "-7". Each edit works on the result of the one before.
  dialog_.NumEdit->SetText(QStringLiteral("12"));
  editable->insertText(0, QStringLiteral("-"));
  EXPECT_EQ(dialog_.NumEdit->Text(), "-12");
  editable->replaceText(1, 3, QStringLiteral("7x"));
  EXPECT_EQ(dialog_.NumEdit->Text(), "-7x");
  editable->deleteText(2, 3);
  EXPECT_EQ(dialog_.NumEdit->Text(), "-7");
  EXPECT_EQ(field->valueInterface()->currentValue().toInt(), -7);
  // The first argument is the number of the selection, 0 for the only one. Characters 1 to 2 of
  // "-7" are the "7".
  text->setSelection(0, 1, 2);
  EXPECT_EQ(dialog_.NumEdit->selectedText(), "7");
  // Starting at -1, which is no valid offset, makes a call that fills in nothing fail the checks.
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(text->selectionCount(), 1);
}

// A selector's text is its current item, and its drop-down list marks that
// row alone as selected.
TEST_F(AccessibilityTest, ASelectorsTextIsItsItemAndItsRowIsSelected) {
  QAccessibleInterface* selector = Accessible(form_.ComboBox1);
  // The list is taken once and kept over both turns of the loop, while its rows are asked for
  // anew. The drop-down is never opened here, so the closed list has to mark the right row by
  // itself.
  ASSERT_NE(selector->textInterface(), nullptr);
  QAccessibleInterface* list = selector->child(0);
  ASSERT_NE(list, nullptr);
  // The loops below use rows 0 and 1 without further checks, so the count is settled first.
  ASSERT_EQ(list->childCount(), 2);
  for (const int index : {0, 1}) {
    form_.ComboBox1->setCurrentIndex(index);
    QAccessibleTextInterface* text = selector->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), form_.ComboBox1->itemText(index));
    for (const int row : {0, 1}) {
      EXPECT_EQ(list->child(row)->text(QAccessible::Name), form_.ComboBox1->itemText(row));
      // Comparing with row == index checks both sides: the current row must be selected and the
      // other one must not be.
      EXPECT_EQ(list->child(row)->state().selected, row == index) << index << " " << row;
    }
    // The table interface gives the selection as a whole, so a further selected row would fail
    // here even if the row states looked right.
    EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{index});
  }
}

// The entry list takes many rows; a row reports focus only while its list
// has the focus.
TEST(ListAccessibleTest, OnlyTheFocusedListsCurrentRowIsFocused) {
  // The locals go away in reverse order: the form before the drives it was given, and the folder
  // last, after everything that was using it.
  const TempDir folder;
  for (const char* name : {"a01", "b02", "c03"}) folder.Write(name, "");
  // The canonical path has no symbolic links left, so the drive's root and the current directory
  // are spelled the same way.
  const std::string root = std::filesystem::canonical(folder.path()).string();
  const ScopedCurrentDirectory inside(root);
  const MadeUpDrives drives({{root, platform::DriveType::kFixed, "", ""}});
  TForm1 form(drives);
  form.show();
  // A widget has the focus only while its window is the active one, so the focus checks below
  // would mean nothing before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  TFileListBox& entries = *form.FileListBox1;
  // The wait handles events until the rows are there; reading them at once could find the list not
  // yet filled.
  ASSERT_TRUE(QTest::qWaitFor([&entries] { return entries.Count() == 3; }));
  EXPECT_TRUE(Accessible(&entries)->state().multiSelectable);
  EXPECT_FALSE(Accessible(form.DirectoryListBox1)->state().multiSelectable);
  // Row 2 becomes the current row and the only selected one in a single step.
  entries.selectionModel()->setCurrentIndex(entries.model()->index(2, 0),
                                            QItemSelectionModel::ClearAndSelect);
  QAccessibleInterface* list = Accessible(&entries);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(2)->text(QAccessible::Name), "c03");
  EXPECT_EQ(list->indexOfChild(list->child(2)), 2);
  // With the focus on a button, row 2 stays current and selected but no row may report focus. This
  // separates "current" from "focused", which a screen reader would otherwise announce in the
  // wrong place.
  form.PMBtn->setFocus();
  for (int row = 0; row < 3; ++row) {
    EXPECT_FALSE(list->child(row)->state().focused) << row;
    EXPECT_EQ(list->child(row)->state().selected, row == 2) << row;
  }
  EXPECT_EQ(list->focusChild(), nullptr);
  entries.setFocus();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list->child(row)->state().focused, row == 2) << row;
  // The pointers are compared, so the list has to hand out the same interface each time for the
  // same row.
  EXPECT_EQ(list->focusChild(), list->child(2));
}

TEST_F(AccessibilityTest, TheProgressBarIsNamed) {
  // The callback does nothing; the test only reads the bar.
  CommandProgressWindow window(&form_, [] {});
  QAccessibleInterface* bar = Accessible(window.Bar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
  EXPECT_EQ(bar->text(QAccessible::Name), "進み具合");
}

TEST_F(AccessibilityTest, NumberFieldIsLabelledByLabel1) {
  // The buddy is the widget side of the link, the relation below is what a screen reader gets from
  // it. Both are checked, so a break can be placed.
  EXPECT_EQ(dialog_.Label1->buddy(), dialog_.NumEdit);
  bool labelled = false;
  // Any of the relations may be the one to Label1, as their order is not promised. The label is
  // compared as an object, where LabelNames compares texts.
  for (const auto& [other, relation] : Accessible(dialog_.NumEdit)->relations(QAccessible::Label)) {
    labelled = labelled || other->object() == dialog_.Label1;
  }
  EXPECT_TRUE(labelled);
}

TEST_F(AccessibilityTest, SpinButtonsStepTheFieldThroughTheirActions) {
  // The buttons are reached through the test peer; their actions are the way assistive programs
  // press them, without mouse or keyboard events.
  QAccessibleActionInterface* up = Accessible(TSpinEditPeer::UpButton(*dialog_.NumEdit))->actionInterface();
  QAccessibleActionInterface* down = Accessible(TSpinEditPeer::DownButton(*dialog_.NumEdit))->actionInterface();
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  // The lists are compared with their order: the press action first, then the one for the button's
  // own direction. Neither button offers the other's direction.
  EXPECT_EQ(up->actionNames(),
            QStringList({QAccessibleActionInterface::pressAction(),
                         QAccessibleActionInterface::increaseAction()}));
  EXPECT_EQ(down->actionNames(),
            QStringList({QAccessibleActionInterface::pressAction(),
                         QAccessibleActionInterface::decreaseAction()}));

  struct Step {
    QAccessibleActionInterface* button;
    QString action;
    QString text_after;
  };
  // Each step starts from the text the previous one left, so the order of the table matters: 5, 6,
  // 7, 6, 5, and then twice 5 for the actions not offered.
  dialog_.NumEdit->SetText("5");
  const std::vector<Step> steps = {
      {up, QAccessibleActionInterface::increaseAction(), "6"},
      {up, QAccessibleActionInterface::pressAction(), "7"},
      {down, QAccessibleActionInterface::decreaseAction(), "6"},
      {down, QAccessibleActionInterface::pressAction(), "5"},
      // An action a button does not offer does nothing.
      {down, QAccessibleActionInterface::increaseAction(), "5"},
      {up, QAccessibleActionInterface::decreaseAction(), "5"},
  };
  for (const Step& step : steps) {
    step.button->doAction(step.action);
    EXPECT_EQ(dialog_.NumEdit->Text(), step.text_after) << step.action.toStdString();
  }
}

// One object as tallyfix_atspi_reader prints it.
struct BusObject {
  // BusTree fills the members by position, so their order must follow that of the fields in a
  // line. The parent is left out there and set afterwards.
  int depth = 0;
  std::string role;
  std::string name;
  std::set<std::string> states;
  std::set<std::string> interfaces;
  std::string text;
  // Kept as printed, without unescaping, and compared as text.
  std::string value;
  int parent = -1;  // index in the tree; -1 for the application
};

// Reverses the escapes that let a name or text hold tabs and line ends without breaking the line
// format. A backslash with t becomes a tab, with n a line end, and before any other character it
// is dropped, so two backslashes give one. It must run after a line is split into fields, or a
// restored tab would split the field.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash that ends the field has nothing to escape and is kept as it is.
    if (field[i] == '\\' && i + 1 < field.size()) {
      const char next = field[++i];
      out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Turns "a,b" into the set of a and b. An empty field gives an empty set, as the first getline
// already fails.
std::set<std::string> Words(const std::string& list) {
  std::set<std::string> words;
  std::istringstream in(list);
  for (std::string word; std::getline(in, word, ',');) words.insert(word);
  return words;
}

// The program's objects in the reader's order, each after its parent.
class BusTree {
 public:
  // Reads one object from each line, its fields divided by tabs: depth, role, name, states,
  // interfaces, text and value. The parent is not printed but follows from the depth of the lines
  // before.
  explicit BusTree(const std::string& dump) {
    std::istringstream lines(dump);
    std::vector<int> open;  // the last object at each depth
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
      // getline gives no field after a final tab, so a line whose last field is empty comes out
      // short. The padding makes the indexes below valid.
      fields.resize(8);
      BusObject object{std::atoi(fields[0].c_str()),
                       Unescaped(fields[1]),
                       Unescaped(fields[2]),
                       Words(fields[3]),
                       Words(fields[4]),
                       Unescaped(fields[5]),
                       fields[6]};
      // Cutting the list to the object's depth leaves just its ancestors, the nearest one last.
      // With depths 0, 1, 2, 1 the list is 0, 1, 2 before the fourth line; it is cut to 0, so
      // object 0 is the parent, and then becomes 0, 3. The depth may grow by at most one per line:
      // a larger jump would fill the gap with zeros and name object 0 as the parent.
      open.resize(static_cast<std::size_t>(object.depth));
      object.parent = open.empty() ? -1 : open.back();
      // The size before the push is the index this object is about to get.
      open.push_back(static_cast<int>(objects_.size()));
      objects_.push_back(object);
    }
  }

  // The first object of the role and name, or null.
  const BusObject* Find(const std::string& role, const std::string& name) const {
    // The pointer leads into the tree's own vector, so it holds only until the tree is destroyed
    // or assigned anew.
    for (const BusObject& object : objects_) {
      if (object.role == role && object.name == name) return &object;
    }
    return nullptr;
  }
  std::vector<const BusObject*> Children(const BusObject& parent) const {
    std::vector<const BusObject*> children;
    // The index comes from the address, so the parent must be an object of this very tree, as Find
    // and Children return it, and not a copy.
    const int index = static_cast<int>(&parent - objects_.data());
    for (const BusObject& object : objects_) {
      if (object.parent == index) children.push_back(&object);
    }
    return children;
  }
  // The rows of a list, or of a selector's drop-down list.
  std::vector<const BusObject*> Rows(const BusObject& list) const {
    std::vector<const BusObject*> rows;
    for (const BusObject* child : Children(list)) {
      // A selector's rows lie one level deeper, in its list. That list's rows are the answer, and
      // whatever was gathered before is dropped.
      if (child->role == "list") return Rows(*child);
      if (child->role == "list item") rows.push_back(child);
    }
    return rows;
  }
  // The names of the rows in the state.
  std::vector<std::string> RowsThatAre(const BusObject& list, const std::string& state) const {
    std::vector<std::string> names;
    for (const BusObject* row : Rows(list)) {
      if (row->states.contains(state)) names.push_back(row->name);
    }
    return names;
  }

 private:
  std::vector<BusObject> objects_;
};

// Gives "[a, b]", and "[]" for no names, so that lists can be compared and reported as plain
// strings.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return "[" + out + "]";
}

// The windows on an X server, published on a session bus of the test's own
// with its accessibility bus, and read back by tallyfix_atspi_reader as Orca
// reads them. Each test runs its windows in a child of its own, which
// reports what it found wrong on its error output.
class ScreenReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The path of the reader is fixed at build time, and an empty one means it was not built. What
    // is missing on the machine skips the test; what is there but does not start fails it. Either
    // way gtest leaves out the test body.
    if (std::string(TALLYFIX_ATSPI_READER).empty()) {
      GTEST_SKIP() << "libatspi2.0-dev is missing (scripts/install-deps installs it)";
    }
    const XServer& server = XServer::Get();
    if (!server.missing().empty()) GTEST_SKIP() << "no X server: " << server.missing();
    ASSERT_TRUE(server.failure().empty()) << "no X server: " << server.failure();
    const SessionBus& bus = SessionBus::Get();
    if (!bus.missing().empty()) GTEST_SKIP() << "no session bus: " << bus.missing();
    ASSERT_TRUE(bus.failure().empty()) << "no session bus: " << bus.failure();
    // The variables are inherited by the child that runs the windows and by the reader that the
    // child starts. Qt reads the platform name when its application object is made, so "xcb" takes
    // effect in the child, which starts the program anew.
    setenv(kDisplayMark, server.display().c_str(), 1);
    setenv(kSessionBusMark, bus.address().c_str(), 1);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Without this Qt publishes its objects only when the desktop reports an assistive program in
    // use.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    // In this style the child executes the test program again and runs this test, SetUp included,
    // up to the exit check. A plain fork would copy a running Qt application with its threads and
    // connections left behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    // gtest calls this after a skipped or failed SetUp too. The platform is set to "offscreen" and
    // not just unset, so processes started later do not look for a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* name :
         {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}) {
      unsetenv(name);
    }
  }

  // Runs the reader on this process, the events handled meanwhile as the
  // program answers the bus; its output, or nothing when it failed.
  std::optional<std::string> RunReader(const QStringList& arguments) {
    QProcess reader;
    // The reader finds the program by its process id. Without further arguments it prints the
    // objects; with a name and a text it sets that text.
    reader.start(QStringLiteral(TALLYFIX_ATSPI_READER),
                 QStringList{QString::number(getpid())} + arguments);
    // The wait must keep handling events. The reader's questions are answered by this same thread,
    // so a blocking wait would leave both sides waiting for each other until the time is up.
    const bool ended =
        QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000);
    // A timeout, a crash and an exit code other than 0 all count as failure, and the reader's own
    // error output goes into the report.
    if (!ended || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
      Fail("the reader failed: " + reader.readAllStandardError().toStdString());
      return std::nullopt;
    }
    return reader.readAllStandardOutput().toStdString();
  }
  // What a screen reader reads of the program now.
  BusTree Read() {
    const std::optional<std::string> dump = RunReader({});
    // The failure is already noted, so End leaves with 1. As it does not return, the dump is there
    // on the next line.
    if (!dump) End();
    return BusTree(*dump);
  }
  // Sets the text of the editable object named name, as a screen reader's
  // user may.
  void Write(const QString& name, const QString& text) { RunReader({name, text}); }

  // The reference leads into the tree, which has to outlive it. A missing object ends the child,
  // because the checks that follow would have nothing to read.
  const BusObject& Object(const BusTree& tree, const std::string& role, const std::string& name) {
    const BusObject* object = tree.Find(role, name);
    if (object == nullptr) {
      Fail("no " + role + " named " + name + " on the bus");
      End();
    }
    return *object;
  }

  // This runs in the child, whose gtest results the parent does not see. The parent gets the error
  // output and the exit code only, so the text goes to the one and failed_ decides the other. The
  // run goes on, so that several mismatches can be reported.
  void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    failed_ = true;
  }
  void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
  }
  void CheckEqual(const std::string& got, const std::string& expected, const std::string& what) {
    Check(got == expected, what + ": " + got + ", expected " + expected);
  }
  // The child has to exit by itself: a run that simply returned would fail the exit check. The
  // form goes first, while the application still works; _Exit then leaves without destructors or
  // exit handlers.
  [[noreturn]] void End() {
    form_.reset();
    std::_Exit(failed_ ? 1 : 0);
  }

  // Shows the main window on three files of root_, on two drives, and
  // waits until it has the focus.
  void Open() {
    // The files exist before the form reads the folder. The subfolder is not among the three
    // entries awaited below, since the list starts in file mode.
    for (const char* name : {"a01.txt", "b02.txt", "c03.txt"}) temp_.Write(name, "");
    temp_.MakeDir("sub");
    // The second drive gives the drive selector a second row, which must not be marked as
    // selected.
    drives_ = std::make_unique<MadeUpDrives>(
        std::vector<platform::Drive>{{root_.string(), platform::DriveType::kFixed, "", ""},
                                     {other_drive_.path(), platform::DriveType::kRamDisk, "", ""}});
    std::filesystem::current_path(root_);
    form_ = std::make_unique<TForm1>(*drives_);
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get(), 30000)) {
      Fail("the main window did not become active");
      End();
    }
    if (!QTest::qWaitFor([this] { return form_->FileListBox1->Count() == 3; }, 30000)) {
      Fail("the entry list was not read");
      End();
    }
  }
  // Works only once Open has seen the window active. The widget's accessible name tells in the
  // report which one did not get the focus.
  void FocusAndWait(QWidget* widget) {
    widget->setFocus();
    if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }, 30000)) {
      Fail("no focus on " + widget->accessibleName().toStdString());
      End();
    }
  }

  TempDir temp_;
  TempDir other_drive_;
  // Must stand after temp_, as members are initialised in the order of their declaration.
  const std::filesystem::path root_ = std::filesystem::canonical(temp_.path());
  // Declared before the form that is given it, so that the form is destroyed first.
  std::unique_ptr<MadeUpDrives> drives_;
  std::unique_ptr<TForm1> form_;
  bool failed_ = false;
};

// Each selector's current item is its text and its list's selected row; the
// entry list takes many rows; only the focused list's current row is focused.
TEST_F(ScreenReaderTest, SelectorsReadTheirItemAndOnlyTheFocusedListHasAFocusedRow) {
  // Only the child runs this; the parent just judges its exit at the end. Every path through it
  // ends in End.
  const auto run = [this] {
    Open();
    TFileListBox& entries = *form_->FileListBox1;
    // Both calls add to the selection without clearing it, and only the second moves the current
    // row. So rows 0 and 2 are selected and row 2 alone can be focused.
    entries.selectionModel()->select(entries.model()->index(0, 0), QItemSelectionModel::Select);
    entries.selectionModel()->setCurrentIndex(entries.model()->index(2, 0),
                                              QItemSelectionModel::Select);
    FocusAndWait(&entries);
    // The drive and folder names come from temporary paths, so the expected texts are taken from
    // the widgets.
    const std::string drive = form_->DriveComboBox1->currentText().toStdString();
    const std::string shown_row =
        form_->DirectoryListBox1->currentIndex().data().toString().toStdString();

    BusTree tree = Read();
    const BusObject& mode = Object(tree, "combo box", "表示する種類");
    Check(mode.interfaces.contains("Text"), "the mode selector has no Text");
    CheckEqual(mode.text, "File", "the mode selector's text");
    CheckEqual(Joined(tree.RowsThatAre(mode, "selected")), "[File]", "mode rows selected");
    const BusObject& drives = Object(tree, "combo box", "ドライブ");
    Check(drives.interfaces.contains("Text"), "the drive selector has no Text");
    CheckEqual(drives.text, drive, "the drive selector's text");
    CheckEqual(Joined(tree.RowsThatAre(drives, "selected")), "[" + drive + "]",
               "drive rows selected");
    CheckEqual(std::to_string(tree.Rows(drives).size()), "2", "drive rows");
    const BusObject& entry_list = Object(tree, "list", "名前を変える項目");
    Check(entry_list.states.contains("multiselectable"), "the entry list is not multiselectable");
    CheckEqual(Joined(tree.RowsThatAre(entry_list, "selected")), "[a01.txt, c03.txt]",
               "entries selected");
    CheckEqual(Joined(tree.RowsThatAre(entry_list, "focused")), "[c03.txt]", "entries focused");
    const BusObject& folders = Object(tree, "list", "フォルダー一覧");
    Check(!folders.states.contains("multiselectable"), "the directory list is multiselectable");
    CheckEqual(Joined(tree.RowsThatAre(folders, "selected")), "[" + shown_row + "]",
               "folders selected");
    CheckEqual(Joined(tree.RowsThatAre(folders, "focused")), "[]", "folders focused");

    // The focus on the directory list, the mode selector on Folder.
    FocusAndWait(form_->DirectoryListBox1);
    form_->ComboBox1->setCurrentIndex(1);
    // Assigning replaces the objects that the references above lead to, so each one needed from
    // here on is looked up again.
    tree = Read();
    const BusObject& mode_after = Object(tree, "combo box", "表示する種類");
    CheckEqual(mode_after.text, "Folder", "the mode selector's text after");
    CheckEqual(Joined(tree.RowsThatAre(mode_after, "selected")), "[Folder]",
               "mode rows selected after");
    CheckEqual(Joined(tree.RowsThatAre(Object(tree, "list", "名前を変える項目"), "focused")), "[]",
               "entries focused after");
    CheckEqual(Joined(tree.RowsThatAre(Object(tree, "list", "フォルダー一覧"), "focused")),
               "[" + shown_row + "]", "folders focused after");
    End();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// The number field is a spin button with its number as value and the whole
// text as typed as its text, which a screen reader's user can also set.
TEST_F(ScreenReaderTest, TheNumberFieldReadsItsRawTextAndNumberAndTakesAText) {
  const auto run = [this] {
    // No focus is checked in this test, so it is enough that the dialog is exposed; it need not be
    // active.
    TDalog1 dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog, 30000)) {
      Fail("the dialog was not shown");
      End();
    }
    struct Case {
      QString typed;
      // The number as the reader prints it. A text that is no integer, such as "--1", reads as 0
      // here while the field's text stays as typed.
      std::string value;
    };
    for (const Case& c : std::vector<Case>{{"--1", "0"}, {"abc", "0"}, {"10", "10"}}) {
      dialog.NumEdit->SetText(c.typed);
      const BusTree tree = Read();
      const BusObject& field = Object(tree, "spin button", "いくつ足しますか？");
      for (const char* interface : {"Text", "EditableText", "Value"}) {
        Check(field.interfaces.contains(interface),
              c.typed.toStdString() + ": the field has no " + interface);
      }
      CheckEqual(field.text, c.typed.toStdString(), "the field's text");
      CheckEqual(field.value, c.value, c.typed.toStdString() + ": the field's value");
    }
    // When the reader returns, the field has already handled the change, as events run during the
    // wait; the text can be checked at once.
    Write(QStringLiteral("いくつ足しますか？"), QStringLiteral("-7"));
    CheckEqual(dialog.NumEdit->Text().toStdString(), "-7", "the text set over the bus");
    const BusTree tree = Read();
    const BusObject& field = Object(tree, "spin button", "いくつ足しますか？");
    CheckEqual(field.text, "-7", "the field's text read back");
    CheckEqual(field.value, "-7", "the field's value read back");
    End();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tallyfix
