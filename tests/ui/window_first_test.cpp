// Window first: controls read only once their window has been painted.
#include "ui/qt/window_first.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>
#include <utility>
#include <vector>

namespace tallyfix {
namespace {

using ::testing::ElementsAre;

// A control that notes its paintings and, on its first showing, a step.
class Control : public QWidget {
 public:
  // The log is kept by reference, so it must outlive the control; each test declares it before the
  // window.
  Control(QWidget* parent, std::string name, std::vector<std::string>& log)
      : QWidget(parent), name_(std::move(name)), log_(log) {}

 protected:
  void showEvent(QShowEvent*) override {
    log_.push_back(name_ + " shown");
    // Without a hold the step runs inside this call, so "shown" has to be logged first to keep the
    // order readable.
    RunWhenOnScreen(*this, [this] {
      log_.push_back(name_ + " reads, window exposed: " +
                     (window()->windowHandle()->isExposed() ? "yes" : "no"));
    });
  }
  void paintEvent(QPaintEvent*) override { log_.push_back(name_ + " painted"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(WindowFirstTest, ControlsReadInTurnOnceTheWindowIsPainted) {
  std::vector<std::string> log;
  QWidget window;
  // The hold is set up before show(), because the controls hand in their steps from their show
  // events.
  new WindowFirst(window);
  window.resize(200, 100);
  new Control(&window, "first", log);
  new Control(&window, "second", log);

  window.show();
  // show() delivers the show events at once, while painting waits for the event loop, so neither
  // control has painted or read yet.
  EXPECT_THAT(log, ElementsAre("first shown", "second shown"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // Both paintings precede the first reading, so a slow read in one control cannot leave the other
  // blank.
  EXPECT_THAT(log,
              ElementsAre("first shown", "second shown", "first painted", "second painted",
                          "first reads, window exposed: yes", "second reads, window exposed: yes"));
}

TEST(WindowFirstTest, WithoutAHoldAControlReadsWhenShown) {
  std::vector<std::string> log;
  QWidget window;
  window.resize(200, 100);
  new Control(&window, "only", log);

  window.show();

  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "only shown");
  // The step ran within the show event, before the window was exposed. Later entries are left
  // unchecked.
  EXPECT_EQ(log.at(1), "only reads, window exposed: no");
}

TEST(WindowFirstTest, AfterTheFirstExposureStepsRunAtOnce) {
  std::vector<std::string> log;
  QWidget window;
  new WindowFirst(window);
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // No events are handled between this call and the check, so a step that was merely queued would
  // fail the test.
  RunWhenOnScreen(window, [&log] { log.push_back("ran"); });

  EXPECT_THAT(log, ElementsAre("ran"));
}

}  // namespace
}  // namespace tallyfix
