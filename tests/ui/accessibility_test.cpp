// What screen readers see of the windows: names, roles, the number field's
// label and the spin buttons' actions.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/ui_peers.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"

namespace tallyfix {
namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// The names of the labels that point at the control.
QStringList LabelNames(QWidget* widget) {
  QStringList names;
  for (const auto& [label, relation] : Accessible(widget)->relations(QAccessible::Label)) {
    names.append(label->text(QAccessible::Name));
  }
  return names;
}

class AccessibilityTest : public testing::Test {
 protected:
  TForm1 form_;
  TDalog1 dialog_;
};

// A selector's own accessible name is its current item on Linux; screen
// readers announce the label pointing at it.
TEST_F(AccessibilityTest, ListsSelectorsFieldAndSpinButtonsAreNamed) {
  struct Case {
    const char* what;
    QWidget* widget;
    QAccessible::Role role;
    std::optional<QString> name;
    QStringList labels;
  };
  const std::vector<Case> cases = {
      {"entry list", form_.FileListBox1, QAccessible::List, "名前を変える項目", {}},
      {"directory list", form_.DirectoryListBox1, QAccessible::List, "フォルダー一覧", {}},
      {"drive selector", form_.DriveComboBox1, QAccessible::ComboBox, std::nullopt, {"ドライブ"}},
      {"mode selector", form_.ComboBox1, QAccessible::ComboBox, std::nullopt, {"表示する種類"}},
      {"number field", dialog_.NumEdit, QAccessible::EditableText, "いくつ足しますか？",
       {"いくつ足しますか？"}},
      {"upper spin button", TSpinEditPeer::UpButton(*dialog_.NumEdit), QAccessible::Button, "1 増やす", {}},
      {"lower spin button", TSpinEditPeer::DownButton(*dialog_.NumEdit), QAccessible::Button, "1 減らす", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QAccessibleInterface* accessible = Accessible(c.widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
    if (c.name) EXPECT_EQ(accessible->text(QAccessible::Name), *c.name);
    EXPECT_EQ(LabelNames(c.widget), c.labels);
  }
  EXPECT_EQ(form_.DriveComboBox1->accessibleName(), "ドライブ");
  EXPECT_EQ(form_.ComboBox1->accessibleName(), "表示する種類");
}

TEST_F(AccessibilityTest, NumberFieldIsLabelledByLabel1) {
  EXPECT_EQ(dialog_.Label1->buddy(), dialog_.NumEdit);
  bool labelled = false;
  for (const auto& [other, relation] : Accessible(dialog_.NumEdit)->relations(QAccessible::Label)) {
    labelled = labelled || other->object() == dialog_.Label1;
  }
  EXPECT_TRUE(labelled);
}

TEST_F(AccessibilityTest, SpinButtonsStepTheFieldThroughTheirActions) {
  QAccessibleActionInterface* up = Accessible(TSpinEditPeer::UpButton(*dialog_.NumEdit))->actionInterface();
  QAccessibleActionInterface* down = Accessible(TSpinEditPeer::DownButton(*dialog_.NumEdit))->actionInterface();
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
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

}  // namespace
}  // namespace tallyfix
