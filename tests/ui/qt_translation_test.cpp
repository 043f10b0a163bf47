// Qt's own texts in the program's language: the number field's context menu.
#include "ui/qt/qt_translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "ui/qt/number_dialog.h"

namespace tallyfix {
namespace {

TEST(QtTranslationTest, TheNumberFieldsContextMenuIsJapanese) {
  ASSERT_TRUE(InstallQtTranslation());
  TDalog1 dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  // The field pops its standard menu up and goes on.
  const QPoint at(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, dialog.NumEdit->mapToGlobal(at));
  QApplication::sendEvent(dialog.NumEdit, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts.append(action->text().section('\t', 0, 0));
  }
  menu->close();

  const QStringList japanese = {"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                "貼り付け(&P)", "削除",         "すべてを選択"};
  EXPECT_EQ(texts.join(" | ").toStdString(), japanese.join(" | ").toStdString());
}

}  // namespace
}  // namespace tallyfix
