// What screen readers see of the windows: names, roles, values, the number
// field's label and the spin buttons' actions.
#include <QAbstractItemView>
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
#include "ui/qt/command_progress_window.h"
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

// Each control speaks its own name; the selectors and the number field add
// their current value.
TEST_F(AccessibilityTest, ListsSelectorsFieldAndSpinButtonsAreNamed) {
  form_.ComboBox1->setCurrentIndex(1);
  dialog_.NumEdit->SetText("-12");
  struct Case {
    const char* what;
    QWidget* widget;
    QAccessible::Role role;
    QString name;
    std::optional<QString> value;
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
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    if (c.value) {
      EXPECT_EQ(accessible->text(QAccessible::Value), *c.value);
    }
    EXPECT_EQ(LabelNames(c.widget), c.labels);
  }
  EXPECT_EQ(form_.DriveComboBox1->accessibleName(), "ドライブ");
  EXPECT_EQ(form_.ComboBox1->accessibleName(), "表示する種類");
}

TEST_F(AccessibilityTest, ASelectorsValueFollowsItsItemAndItsListIsItsChild) {
  QAccessibleInterface* selector = Accessible(form_.ComboBox1);
  for (const int index : {0, 1}) {
    form_.ComboBox1->setCurrentIndex(index);
    EXPECT_EQ(selector->text(QAccessible::Value), form_.ComboBox1->itemText(index));
    EXPECT_EQ(selector->text(QAccessible::Name), "表示する種類");
  }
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
    int number;
  };
  // Text that is no integer counts as 0, as the spin buttons count it.
  for (const Case& c : std::vector<Case>{
           {"5", 5}, {"-2147483648", -2147483647 - 1}, {"$10", 16}, {"abc", 0}, {"", 0}}) {
    dialog_.NumEdit->SetText(c.text);
    EXPECT_EQ(value->currentValue().toInt(), c.number) << c.text.toStdString();
  }
  EXPECT_EQ(value->minimumValue().toLongLong(), -2147483648LL);
  EXPECT_EQ(value->maximumValue().toLongLong(), 2147483647LL);
  EXPECT_EQ(value->minimumStepSize().toInt(), 1);
  value->setCurrentValue(42);
  EXPECT_EQ(dialog_.NumEdit->Text(), "42");
}

TEST_F(AccessibilityTest, TheProgressBarIsNamed) {
  CommandProgressWindow window(&form_, [] {});
  QAccessibleInterface* bar = Accessible(window.Bar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
  EXPECT_EQ(bar->text(QAccessible::Name), "進み具合");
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
