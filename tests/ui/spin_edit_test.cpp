/*
 * Exercises the spin edit through simulated keyboard and mouse input: which typed characters it
 * accepts, how arrow keys and spin buttons step its number, and how focus, selection and the
 * context menu behave. The arrow key and button tests share one table of steps, so both routes
 * must give the same results. Auto-repeat is tested mostly with a timer fired by hand, which makes
 * the pauses exact, and once with the button's own timer on the event loop. Tests that need focus
 * use a second fixture with a visible, active window.
 */
#include "ui/qt/spin_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "support/ui_peers.h"
#include "ui/qt/repeat_timer.h"

namespace tallyfix {
namespace {

// A repeat timer the test fires by hand.
class ManualTimer : public RepeatTimer {
 public:
  // Only records the pause, so no time passes in the test until Fire is called.
  void Start(int milliseconds) override { pending_ = milliseconds; }
  void Stop() override { pending_.reset(); }

  // The pause the button asked for; empty when stopped.
  std::optional<int> Pending() const { return pending_; }

  void Fire() {
    ASSERT_TRUE(pending_.has_value());
    // Cleared before Expire, because the expiry can call Start again for the next repeat. Clearing
    // it afterwards would wipe out that new pause.
    pending_.reset();
    Expire();
  }

 private:
  std::optional<int> pending_;
};

// Types each character as a key press with that text, as a keyboard layout would.
void Type(QWidget* widget, const QString& typed) {
  for (const QChar c : typed) {
    // Qt's key codes for ASCII letters are those of the capitals, so x is sent as Key_X with the
    // text "x". Other characters have no matching code here and are carried by the text alone.
    const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
  }
}

QPoint Inside(const QWidget* button) { return button->rect().center(); }
// Left of the button at half its height. The two buttons are stacked, so a point above or below
// could fall on the other one.
QPoint Outside(const QWidget* button) { return QPoint(-20, button->height() / 2); }

class SpinEditTest : public testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(saved_locale_); }

  // Installs a hand-fired timer on the button and returns it.
  static ManualTimer* HandTimer(SpinButton* button) {
    // The button takes ownership of the timer. The raw pointer returned is valid only while the
    // button keeps it, and the tests use it only to fire and inspect.
    auto timer = std::make_unique<ManualTimer>();
    ManualTimer* raw = timer.get();
    button->SetRepeatTimer(std::move(timer));
    return raw;
  }

  const QLocale saved_locale_ = QLocale();
  TSpinEdit edit_;
};

TEST_F(SpinEditTest, TypingKeepsOnlySignsDigitsAndTheDecimalSeparator) {
  // The filter judges single characters, not whole numbers. The comma is dropped from "1,5" in the
  // C locale, leaving 15, but kept in German, where the full stop is dropped instead. Full-width
  // digits are refused as well.
  const struct {
    QLocale locale;
    const char16_t* typed;
    const char16_t* text;
  } cases[] = {
      {QLocale::c(), u"-3", u"-3"},
      {QLocale::c(), u"+0012", u"+0012"},
      {QLocale::c(), u"1.5", u"1.5"},
      {QLocale::c(), u"1,5", u"15"},
      {QLocale::c(), u" 7 ", u"7"},
      {QLocale::c(), u"x1Fe", u"1"},
      {QLocale::c(), u"１２あ", u""},
      {QLocale(QLocale::German), u"1,5", u"1,5"},
      {QLocale(QLocale::German), u"1.5", u"15"},
  };
  for (const auto& c : cases) {
    // Set after the field was constructed, so the field has to follow the current default locale
    // and not one remembered from its creation. TearDown restores the saved one.
    QLocale::setDefault(c.locale);
    edit_.SetText(QString());
    Type(&edit_, QString::fromUtf16(c.typed));
    EXPECT_EQ(edit_.Text(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.typed).toStdString();
  }
}

TEST_F(SpinEditTest, EnterIsRefusedAndTheKeyGoesNoFurther) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    edit_.SetText(QStringLiteral("12"));
    // The event is built and sent by hand so that its accepted flag can be read afterwards. An
    // ignored key press would travel on to the parent widget.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&edit_, &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(edit_.Text(), QStringLiteral("12"));
  }
}

TEST_F(SpinEditTest, EditingKeysPasteAndCutWork) {
  // Backspace at the end turns 123 into 12, and Delete at the start leaves 2, which is then cut to
  // the clipboard.
  edit_.SetText(QStringLiteral("123"));
  edit_.end(false);
  QTest::keyClick(&edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_.Text(), QStringLiteral("12"));
  QTest::keyClick(&edit_, Qt::Key_Home);
  QTest::keyClick(&edit_, Qt::Key_Delete);
  EXPECT_EQ(edit_.Text(), QStringLiteral("2"));

  QTest::keyClick(&edit_, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&edit_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit_.Text(), QString());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2"));

  // Pasting bypasses the typing filter: letters, spaces and kana all arrive, so the field's text
  // need not be a number.
  QGuiApplication::clipboard()->setText(QStringLiteral("abc 1.5 ほ"));
  QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_.Text(), QStringLiteral("abc 1.5 ほ"));
}

TEST_F(SpinEditTest, AltGrCharactersAreFilteredLikeTyping) {
  edit_.SetText(QStringLiteral("1"));
  edit_.end(false);
  // Characters typed with AltGr can arrive with Ctrl and Alt set, the modifiers of a shortcut. The
  // text still has to pass the filter: @ is dropped, while the minus is inserted even after a
  // digit.
  const Qt::KeyboardModifiers alt_gr = Qt::ControlModifier | Qt::AltModifier;
  QTest::sendKeyEvent(QTest::Click, &edit_, Qt::Key_Q, QStringLiteral("@"), alt_gr);
  EXPECT_EQ(edit_.Text(), QStringLiteral("1"));
  QTest::sendKeyEvent(QTest::Click, &edit_, Qt::Key_Minus, QStringLiteral("-"), alt_gr);
  EXPECT_EQ(edit_.Text(), QStringLiteral("1-"));
}

// One step: the text before it, +1 for up or -1 for down, and the exact text expected after it.
struct StepCase {
  const char* text;
  int direction;
  const char* stepped;
};

// A leading space, sign or zeros are accepted, and $ marks hexadecimal, so $10 is 16 and steps to
// 17. Text that does not read as a whole number counts as 0, hence "abc" and the empty text give 1
// or -1, and 1.5 steps down to -1. 2147483648 does not fit 32 bits and also counts as 0, while a
// step at either limit leaves the value there and does not wrap.
constexpr StepCase kStepCases[] = {
    {"5", 1, "6"},
    {"5", -1, "4"},
    {"-1", 1, "0"},
    {"0", -1, "-1"},
    {"+007", -1, "6"},
    {" 41", 1, "42"},
    {"$10", 1, "17"},
    {"abc", 1, "1"},
    {"abc", -1, "-1"},
    {"", 1, "1"},
    {"1.5", -1, "-1"},
    {"2147483648", 1, "1"},
    {"2147483646", 1, "2147483647"},
    {"2147483647", 1, "2147483647"},
    {"-2147483647", -1, "-2147483648"},
    {"-2147483648", -1, "-2147483648"},
    {"-2147483648", 1, "-2147483647"},
};

TEST_F(SpinEditTest, ArrowKeysStep) {
  for (const StepCase& c : kStepCases) {
    edit_.SetText(QString::fromUtf8(c.text));
    QTest::keyClick(&edit_, c.direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(edit_.Text().toStdString(), c.stepped) << c.text << " " << c.direction;
  }
}

TEST_F(SpinEditTest, SpinButtonsStep) {
  for (const StepCase& c : kStepCases) {
    edit_.SetText(QString::fromUtf8(c.text));
    // The direction picks the button, so each row runs exactly as it does with the arrow keys.
    SpinButton* button = c.direction > 0 ? TSpinEditPeer::UpButton(edit_) : TSpinEditPeer::DownButton(edit_);
    QTest::mouseClick(button, Qt::LeftButton, {}, Inside(button));
    EXPECT_EQ(edit_.Text().toStdString(), c.stepped) << c.text << " " << c.direction;
  }
}

TEST_F(SpinEditTest, SpinButtonStepsOnlyOnReleaseOverIt) {
  edit_.SetText(QStringLiteral("7"));
  SpinButton* button = TSpinEditPeer::UpButton(edit_);
  // The press alone changes nothing. The release decides, and off the button it cancels the step.
  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("7"));
  QTest::mouseRelease(button, Qt::LeftButton, {}, Outside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("7"));

  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  // Leaving the button and coming back before the release still counts as a click, so 7 becomes 8.
  QTest::mouseMove(button, Outside(button));
  QTest::mouseMove(button, Inside(button));
  QTest::mouseRelease(button, Qt::LeftButton, {}, Inside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("8"));

  QTest::mouseClick(button, Qt::RightButton, {}, Inside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("8"));
}

TEST_F(SpinEditTest, HeldSpinButtonRepeatsOnlyWhileThePointerIsOverIt) {
  edit_.SetText(QStringLiteral("0"));
  SpinButton* button = TSpinEditPeer::UpButton(edit_);
  ManualTimer* timer = HandTimer(button);

  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  // The first pause is 400 ms and the press itself does not step. Each expiry then steps once and
  // asks for 100 ms.
  EXPECT_EQ(timer->Pending(), 400);
  EXPECT_EQ(edit_.Text(), QStringLiteral("0"));
  timer->Fire();
  EXPECT_EQ(edit_.Text(), QStringLiteral("1"));
  EXPECT_EQ(timer->Pending(), 100);
  timer->Fire();
  EXPECT_EQ(edit_.Text(), QStringLiteral("2"));
  EXPECT_EQ(timer->Pending(), 100);

  // Off the button the timer keeps re-arming at 100 ms without stepping. That is why the repeat
  // resumes when the pointer returns, without a new press.
  QTest::mouseMove(button, Outside(button));
  timer->Fire();
  timer->Fire();
  EXPECT_EQ(edit_.Text(), QStringLiteral("2"));
  EXPECT_EQ(timer->Pending(), 100);

  QTest::mouseMove(button, Inside(button));
  timer->Fire();
  EXPECT_EQ(edit_.Text(), QStringLiteral("3"));

  // The release over the button adds a step of its own after the repeats, from 3 to 4, and stops
  // the timer.
  QTest::mouseRelease(button, Qt::LeftButton, {}, Inside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("4"));
  EXPECT_EQ(timer->Pending(), std::nullopt);
}

TEST_F(SpinEditTest, ReleaseOffAHeldSpinButtonEndsTheRepeatWithoutAStep) {
  edit_.SetText(QStringLiteral("0"));
  SpinButton* button = TSpinEditPeer::DownButton(edit_);
  ManualTimer* timer = HandTimer(button);

  // Fired once first, so that a repeat is already running when the pointer leaves. The release
  // must then stop the timer and leave the -1 alone.
  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  timer->Fire();
  EXPECT_EQ(edit_.Text(), QStringLiteral("-1"));
  QTest::mouseMove(button, Outside(button));
  QTest::mouseRelease(button, Qt::LeftButton, {}, Outside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("-1"));
  EXPECT_EQ(timer->Pending(), std::nullopt);
}

TEST_F(SpinEditTest, HeldSpinButtonRepeatsOnTheEventLoop) {
  edit_.SetText(QStringLiteral("0"));
  SpinButton* button = TSpinEditPeer::UpButton(edit_);
  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  // Waits for at least 3 rather than an exact value, since real timing varies. The ten seconds are
  // only an upper bound.
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit_.Text().toInt() >= 3; }, 10000));
  // The pointer leaves before the release so that the release adds no step. The wait below is
  // longer than either pause, so a timer still running would show up as a changed number.
  QTest::mouseMove(button, Outside(button));
  QTest::mouseRelease(button, Qt::LeftButton, {}, Outside(button));
  const QString released = edit_.Text();
  QTest::qWait(SpinButton::kFirstRepeatMs + SpinButton::kRepeatMs);
  EXPECT_EQ(edit_.Text(), released);
}

// A window with a field before and after the spin edit.
class SpinEditFocusTest : public testing::Test {
 protected:
  // The fields are added in the order the Tab tests walk them: before_, edit_, after_. Focus
  // checks need an active window, and if the assertion fails the test body is not run.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(&before_);
    layout->addWidget(&edit_);
    layout->addWidget(&after_);
    edit_.SetText(QStringLiteral("1234"));
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // The window first: the fields leave it before it goes.
  QWidget window_;
  QLineEdit before_;
  TSpinEdit edit_;
  QLineEdit after_;
};

TEST_F(SpinEditFocusTest, TabAndShiftTabSelectAllTheText) {
  before_.setFocus();
  QTest::keyClick(&before_, Qt::Key_Tab);
  ASSERT_TRUE(edit_.hasFocus());
  EXPECT_EQ(edit_.selectedText(), QStringLiteral("1234"));

  // Drops the selection from the first half, so the second check can only pass if Shift+Tab
  // selects the text again.
  edit_.deselect();
  after_.setFocus();
  QTest::keyClick(&after_, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(edit_.hasFocus());
  EXPECT_EQ(edit_.selectedText(), QStringLiteral("1234"));
}

TEST_F(SpinEditFocusTest, ClickIntoTheFieldSelectsNothing) {
  before_.setFocus();
  // Near the left end, clear of the spin buttons at the right. Focus gained by mouse must not
  // select the text as Tab does.
  QTest::mouseClick(&edit_, Qt::LeftButton, {}, QPoint(4, edit_.height() / 2));
  ASSERT_TRUE(edit_.hasFocus());
  EXPECT_FALSE(edit_.hasSelectedText());
}

TEST_F(SpinEditFocusTest, PressingASpinButtonFocusesTheField) {
  before_.setFocus();
  SpinButton* button = TSpinEditPeer::UpButton(edit_);
  // The press already moves the focus to the field, never to the button itself. The release then
  // steps 1234 to 1235.
  QTest::mousePress(button, Qt::LeftButton, {}, Inside(button));
  EXPECT_TRUE(edit_.hasFocus());
  EXPECT_FALSE(button->hasFocus());
  QTest::mouseRelease(button, Qt::LeftButton, {}, Inside(button));
  EXPECT_EQ(edit_.Text(), QStringLiteral("1235"));
}

// Shift+F10 opens the field's context menu, as the Menu key does; F10 alone
// and Ctrl+Shift+F10 do not.
TEST_F(SpinEditFocusTest, ShiftF10OpensTheContextMenu) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  };
  const std::vector<Case> cases = {{Qt::Key_F10, Qt::ShiftModifier, true},
                                   {Qt::Key_F10, Qt::NoModifier, false},
                                   {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    edit_.setFocus();
    edit_.setCursorPosition(2);
    QTest::keyClick(&edit_, c.key, c.modifiers);
    // Lets the event loop run once, in case the menu is opened by a posted event and not within
    // the key press.
    QTest::qWait(0);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // An open popup would take the next case's key press, so it is closed before going on.
    if (menu) menu->close();
    EXPECT_EQ(menu != nullptr, c.opens);
    EXPECT_EQ(edit_.Text(), QStringLiteral("1234"));
  }
}

TEST_F(SpinEditFocusTest, SpinButtonsSitInsideTheRightEndBesideTheText) {
  const QRect up = TSpinEditPeer::UpButton(edit_)->geometry();
  const QRect down = TSpinEditPeer::DownButton(edit_)->geometry();
  EXPECT_TRUE(edit_.rect().contains(up));
  EXPECT_TRUE(edit_.rect().contains(down));
  // QRect::right() is the last column inside the rectangle, so this allows a gap of at most three
  // pixels at the field's right edge.
  EXPECT_GE(up.right(), edit_.width() - 4);
  // QRect::bottom() is the last row inside, so adding 1 means the buttons touch with neither gap
  // nor overlap.
  EXPECT_EQ(up.bottom() + 1, down.top());
  // The right text margin is at least as wide as a button, which keeps long text from running
  // underneath.
  EXPECT_GE(edit_.textMargins().right(), up.width());
}

}  // namespace
}  // namespace tallyfix
