/*
 * Drives the modal number dialog with simulated keys and clicks, and checks the placement
 * functions with plain rectangles. The dialog tests go through ShowAndRun, which queues a
 * callback, enters the modal loop and reports whether the callback dismissed the dialog. Several
 * tests show the same dialog object repeatedly, because text, focus, selection and position must
 * survive from one showing to the next. The placement tests need no window and compare computed
 * corners with tables.
 */
#include "ui/qt/number_dialog.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

#include "ui/qt/dialog_placement.h"
#include "ui/qt/window_font.h"

namespace tallyfix {
namespace {

// Every test gets a fresh dialog, so its first ShowAndRun is a true first showing. The default
// locale is process-wide, so it is set to C for the test and put back afterwards.
class NumberDialogTest : public testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(saved_locale_); }

  // Shows the dialog modally and runs `act` inside its loop once it is active.
  // Returns whether `act` dismissed it; a dialog left open is closed after
  // `act`, so no test hangs.
  bool ShowAndRun(const std::function<void()>& act) {
    bool dismissed = false;
    // Queued before ShowModal, which blocks; the zero timeout is delivered once the modal loop
    // runs. The references captured stay valid because this function does not return before that
    // loop ends.
    QTimer::singleShot(0, &dialog_, [&] {
      EXPECT_EQ(QApplication::activeModalWidget(), &dialog_);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
      act();
      // The analyzer loses the captured this inside Qt's slot object.
      dismissed = !dialog_.isVisible();  // NOLINT(clang-analyzer-core.CallAndMessage)
      // Runs after dismissed has been recorded, so a close forced here still reports false.
      if (!dismissed) dialog_.reject();
    });
    dialog_.ShowModal();
    EXPECT_FALSE(dialog_.isVisible());
    return dismissed;
  }

  void ClickOk() { QTest::mouseClick(dialog_.Button1, Qt::LeftButton); }
  // What the window system delivers for the close box.
  void CloseBox() { dialog_.windowHandle()->close(); }

  // Initialised when the fixture is constructed, before SetUp replaces the default, so it holds
  // the locale to restore.
  const QLocale saved_locale_ = QLocale();
  TDalog1 dialog_;
};

TEST_F(NumberDialogTest, LayoutAndTexts) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("数値入力ダイアログ"));
  EXPECT_EQ(dialog_.Label1->text(), QStringLiteral("いくつ足しますか？"));
  EXPECT_EQ(dialog_.Button1->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("0"));
  EXPECT_EQ(dialog_.font().family(), WindowFont().family());
  EXPECT_EQ(dialog_.font().pixelSize(), 12);

  // Minimum, maximum and actual size are all equal, which means the user cannot resize the dialog.
  const QSize client(Scaled(240), Scaled(99));
  EXPECT_EQ(dialog_.size(), client);
  EXPECT_EQ(dialog_.minimumSize(), client);
  EXPECT_EQ(dialog_.maximumSize(), client);
  EXPECT_EQ(dialog_.Label1->geometry(), ScaledRect(16, 8, 97, 12));
  EXPECT_EQ(dialog_.NumEdit->geometry(), ScaledRect(56, 32, 129, 21));
  EXPECT_EQ(dialog_.Button1->geometry(), ScaledRect(88, 64, 65, 25));

  const Qt::WindowFlags flags = dialog_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // A default or auto-default button would be pressed by Enter typed in the field, which
  // EnterAndEscapeLeaveItOpen forbids.
  EXPECT_FALSE(dialog_.Button1->isDefault());
  EXPECT_FALSE(dialog_.Button1->autoDefault());
}

TEST_F(NumberDialogTest, OkAndTheCloseBoxDismissIt) {
  EXPECT_TRUE(ShowAndRun([&] { ClickOk(); }));
  EXPECT_TRUE(ShowAndRun([&] { CloseBox(); }));
}

TEST_F(NumberDialogTest, EnterAndEscapeLeaveItOpen) {
  EXPECT_FALSE(ShowAndRun([&] {
    // Escape is tried on both controls, but Enter below only on the field, since Enter on the
    // focused button does press it.
    for (QWidget* control : {static_cast<QWidget*>(dialog_.NumEdit),
                             static_cast<QWidget*>(dialog_.Button1)}) {
      QTest::keyClick(control, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_TRUE(dialog_.isVisible());
    }
    QTest::keyClick(dialog_.NumEdit, Qt::Key_Return);
    QTest::keyClick(dialog_.NumEdit, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("0"));
  }));
}

TEST_F(NumberDialogTest, EnterOrSpaceOnTheFocusedOkPressesIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    EXPECT_TRUE(ShowAndRun([&] {
      dialog_.Button1->setFocus(Qt::TabFocusReason);
      QTest::keyClick(dialog_.Button1, key);
    })) << key;
  }
}

TEST_F(NumberDialogTest, FirstShowingFocusesTheFieldWithItsTextSelected) {
  // The callback leaves the dialog open, so ShowAndRun closes it and its false result is of no
  // interest here.
  ShowAndRun([&] {
    EXPECT_EQ(QApplication::focusWidget(), dialog_.NumEdit);
    EXPECT_EQ(dialog_.NumEdit->selectedText(), QStringLiteral("0"));
  });
}

TEST_F(NumberDialogTest, TypedNumberReplacesTheZeroAndIsKept) {
  // The keys go to whichever widget has focus. The initial 0 is selected, so the minus sign
  // replaces it and the text becomes -3, not 0-3.
  EXPECT_TRUE(ShowAndRun([&] {
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-3"));
    EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("-3"));
    ClickOk();
  }));
  EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("-3"));
  ShowAndRun([&] {
    EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("-3"));
    // Clicking OK moved the focus to the button, and the next showing gives it back there instead
    // of to the field.
    EXPECT_EQ(QApplication::focusWidget(), dialog_.Button1);
  });
}

TEST_F(NumberDialogTest, FocusReturnsToTheControlThatHadIt) {
  // Reached with Tab and pressed with the keyboard.
  ShowAndRun([&] {
    // Tab moves the focus from the field to the button, and Space then presses the button, which
    // dismisses the dialog.
    QTest::keyClick(dialog_.NumEdit, Qt::Key_Tab);
    QTest::keyClick(dialog_.Button1, Qt::Key_Space);
  });
  ShowAndRun([&] {
    EXPECT_EQ(QApplication::focusWidget(), dialog_.Button1);
    // Back into the field with Tab or Shift+Tab selects all of it.
    dialog_.NumEdit->deselect();
    QTest::keyClick(dialog_.Button1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog_.NumEdit);
    EXPECT_EQ(dialog_.NumEdit->selectedText(), QStringLiteral("0"));
    QTest::keyClick(dialog_.NumEdit, Qt::Key_Tab);
    dialog_.NumEdit->deselect();
    QTest::keyClick(dialog_.Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog_.NumEdit);
    EXPECT_EQ(dialog_.NumEdit->selectedText(), QStringLiteral("0"));
    // Typing at the end, then the close box from the field.
    dialog_.NumEdit->end(false);
    QTest::keyClicks(dialog_.NumEdit, QStringLiteral("5"));
    CloseBox();
  });
  ShowAndRun([&] {
    EXPECT_EQ(QApplication::focusWidget(), dialog_.NumEdit);
    EXPECT_EQ(dialog_.NumEdit->Text(), QStringLiteral("05"));
    EXPECT_FALSE(dialog_.NumEdit->hasSelectedText());
    EXPECT_EQ(dialog_.NumEdit->cursorPosition(), 2);
  });
}

TEST_F(NumberDialogTest, FieldKeepsItsCursorAndSelectionAcrossShowings) {
  // Positions count from 0 in "12345". Start 1 with length 2 selects "23" and leaves the cursor at
  // 3; start 4 with length -3 selects "234" and leaves it at 1. The cursor column therefore tells
  // the two directions of selection apart.
  const struct {
    int start;
    int length;  // negative: selected towards the start
    int cursor;
    const char* selected;
  } cases[] = {
      {3, 0, 3, ""},
      {1, 2, 3, "23"},
      {4, -3, 1, "234"},
  };
  dialog_.NumEdit->SetText(QStringLiteral("12345"));
  for (const auto& c : cases) {
    // The first showing of each pair sets the state and closes from the field, and the second
    // reads it back. The close box is used because clicking OK would move the focus to the button.
    ShowAndRun([&] {
      dialog_.NumEdit->setSelection(c.start, c.length);
      CloseBox();
    });
    ShowAndRun([&] {
      EXPECT_EQ(QApplication::focusWidget(), dialog_.NumEdit);
      EXPECT_EQ(dialog_.NumEdit->selectedText().toStdString(), c.selected) << c.start;
      EXPECT_EQ(dialog_.NumEdit->cursorPosition(), c.cursor) << c.start;
    });
  }
}

TEST_F(NumberDialogTest, FirstShowingIsCentredOnTheScreen) {
  // A position set before the first showing must have no effect: the dialog is still centred.
  dialog_.move(336, 209);
  ShowAndRun([&] {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = dialog_.frameGeometry();
    EXPECT_EQ(outer.left(), screen.left() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), screen.top() + (screen.height() - outer.height()) / 2);
    ClickOk();
  });
}

TEST_F(NumberDialogTest, LaterShowingsOpenWhereItWasLeft) {
  QPoint first;
  ShowAndRun([&] {
    first = dialog_.pos();
    ClickOk();
  });
  // The second showing checks the remembered position and then moves the dialog, so the third
  // proves that a move made while it is open is remembered too.
  ShowAndRun([&] {
    EXPECT_EQ(dialog_.pos(), first);
    dialog_.move(first + QPoint(-37, 51));
    ClickOk();
  });
  ShowAndRun([&] {
    EXPECT_EQ(dialog_.pos(), first + QPoint(-37, 51));
    CloseBox();
  });
}

TEST(DialogPlacementTest, CentredOnTheScreenRoundedDownAndNeverOffIt) {
  // On the 1025 wide screen, (1025 - 250) / 2 = 387.5 becomes 387. On the third, the screen's own
  // origin is added: 1920 + 510 = 2430 and -200 + 442 = 242. The last window is larger than its
  // screen and is held at the top left corner instead of getting a negative position.
  const struct {
    QRect screen;
    QSize outer;
    QPoint top_left;
  } cases[] = {
      {QRect(0, 0, 800, 600), QSize(248, 130), QPoint(276, 235)},
      {QRect(0, 0, 1025, 769), QSize(250, 132), QPoint(387, 318)},
      {QRect(1920, -200, 1280, 1024), QSize(260, 140), QPoint(2430, 242)},
      {QRect(0, 0, 200, 100), QSize(260, 140), QPoint(0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentredOn(c.screen, c.outer), c.top_left) << c.screen.x() << " " << c.screen.width();
  }
}

TEST(DialogPlacementTest, CarriedOntoAnotherScreenAtTheSameOffset) {
  const QRect left(0, 0, 1920, 1080);
  const QRect right(1920, 0, 1280, 1024);
  const QSize outer(260, 140);
  // On the same screen the position stays, even though 1800 + 260 runs past 1920. On a change of
  // screen the offset is kept, as 100 becomes 1920 + 100 = 2020, and then limited: 1920 + 1500
  // would overhang, so x stops at 3200 - 260 = 2940 and y at 1024 - 140 = 884.
  const struct {
    QPoint last;
    QRect last_screen;
    QRect screen;
    QPoint top_left;
  } cases[] = {
      {QPoint(1800, 1000), left, left, QPoint(1800, 1000)},
      {QPoint(100, 50), left, right, QPoint(2020, 50)},
      {QPoint(1500, 1000), left, right, QPoint(2940, 884)},
      {QPoint(2000, 30), right, left, QPoint(80, 30)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CarriedOnto(c.last, c.last_screen, c.screen, outer), c.top_left) << c.last.x();
  }
}

TEST(DialogPlacementTest, KeptInsideMovesJustEnough) {
  // The area ends at x 640 and y 512. A window 427 wide at 285 would end at 712, so it moves left
  // to 640 - 427 = 213 while its y stays. One larger than the area is aligned to the area's top
  // left corner, so its beginning stays visible.
  const QRect area(0, 24, 640, 488);
  const struct {
    QRect outer;
    QPoint top_left;
  } cases[] = {
      {QRect(100, 100, 300, 200), QPoint(100, 100)},
      {QRect(285, 165, 427, 299), QPoint(213, 165)},
      {QRect(500, 400, 300, 200), QPoint(340, 312)},
      {QRect(-50, 0, 300, 200), QPoint(0, 24)},
      {QRect(100, 100, 700, 600), QPoint(0, 24)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeptInside(area, c.outer), c.top_left) << c.outer.x() << "," << c.outer.y();
  }
}

}  // namespace
}  // namespace tallyfix
