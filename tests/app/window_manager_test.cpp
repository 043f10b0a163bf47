// The windows as a window manager frames them, on a virtual X server with
// openbox: outer sizes, the dialog's first place and its relation to the
// main window, measured with the X tools from outside the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/made_up_drives.h"
#include "platform/drives.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "support/x_server.h"
#include "ui/qt/application.h"
#include "ui/qt/error_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/number_dialog.h"
#include "ui/qt/window_font.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;

// A top-level window as the X server and the window manager see it.
struct Framed {
  QRect outer;
  std::string properties;  // xprop's report
};

std::optional<Framed> Measure(WId window) {
  const std::string id = std::to_string(window);
  const auto info = Output("xwininfo -id " + id);
  const auto properties = Output("xprop -id " + id);
  if (!info || !properties) return std::nullopt;
  const auto field = [&info](const std::string& key) {
    const std::size_t at = info->find(key);
    return at == std::string::npos ? 0 : std::atoi(info->c_str() + at + key.size());
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  const std::size_t extents = properties->find("_NET_FRAME_EXTENTS(CARDINAL) = ");
  if (extents != std::string::npos) {
    std::sscanf(properties->c_str() + extents, "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d",
                &left, &right, &top, &bottom);
  }
  const int x = field("Absolute upper-left X:");
  const int y = field("Absolute upper-left Y:");
  return Framed{
      QRect(x - left, y - top, field("Width:") + left + right, field("Height:") + top + bottom),
      *properties};
}

template <typename Window>
Window* FindTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<Window*>(widget)) return window;
  }
  return nullptr;
}

// Whether ok holds within a while, the events handled meanwhile: the window
// manager takes its time, more so on a loaded machine.
bool Eventually(const std::function<bool()>& ok, int milliseconds = 30000) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (ok()) return true;
    QTest::qWait(50);
  }
  return ok();
}

std::string Text(const QRect& rect) {
  std::ostringstream out;
  out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
  return out.str();
}

class WindowManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    const XServer& server = XServer::Get();
    if (!server.missing().empty())
      GTEST_SKIP() << "no X server with a window manager: " << server.missing();
    ASSERT_TRUE(server.failure().empty())
        << "no X server with a window manager: " << server.failure();
    setenv(kDisplayMark, server.display().c_str(), 1);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  void TearDown() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("DISPLAY");
  }

  // Shows the main window in root_.
  void Open() {
    drives_ = std::make_unique<MadeUpDrives>(
        std::vector<platform::Drive>{{root_.string(), platform::DriveType::kFixed, "", ""}});
    fs::current_path(root_);
    form_ = std::make_unique<TForm1>(*drives_);
    form_->showNormal();
    if (!QTest::qWaitForWindowExposed(form_.get(), 30000)) Fail("the main window was not shown");
  }

  // The dialog as the window manager shows it, then closes it.
  void CheckTheDialog(TForm1& form) {
    TDalog1* dialog = FindTopLevel<TDalog1>();
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog, 30000)) {
      Fail("the dialog was not shown");
      End();
    }
    std::optional<Framed> framed;
    QPoint centred;
    const bool is_centred = Eventually([&] {
      framed = Measure(dialog->winId());
      if (!framed) return false;
      const QSize outer = framed->outer.size();
      centred = QPoint((kScreenWidth - outer.width()) / 2, (kScreenHeight - outer.height()) / 2);
      return framed->outer.topLeft() == centred;
    });
    if (!framed) {
      Fail("could not measure the dialog");
      End();
    }
    Check(is_centred, "dialog " + Text(framed->outer) + ", expected at " +
                          std::to_string(centred.x()) + "," + std::to_string(centred.y()));
    const std::string& props = framed->properties;
    std::ostringstream main_id;
    main_id << "window id # 0x" << std::hex << form.winId();
    Check(props.find("WM_TRANSIENT_FOR(WINDOW): " + main_id.str()) != std::string::npos,
          "not transient for the main window:\n" + props);
    CheckAFixedDialog(props, "the number dialog");
    // Where the window manager offers to minimise it anyway, the main window
    // goes and comes back with it (or the dialog is raised again at once):
    // the main window is never left blocked by a dialog out of sight.
    const auto iconic = [](QWidget& window) {
      const auto text = Output("xprop -id " + std::to_string(window.winId()) + " WM_STATE");
      return text && text->find("Iconic") != std::string::npos;
    };
    dialog->showMinimized();
    Eventually([&] { return iconic(*dialog) || iconic(form); }, 5000);
    QTest::qWait(500);
    Check(Eventually([&] { return iconic(form) == iconic(*dialog); }),
          "one window stayed on screen without the other");
    if (iconic(form)) {
      // Once the program has heard of it too, it brings the main window back.
      Eventually([&] { return form.isMinimized(); });
      form.showNormal();
    }
    Check(Eventually([&] { return !iconic(*dialog) && !iconic(form); }),
          "the windows did not come back together");
    dialog->Button1Click();
  }

  // A fixed dialog from its properties: a dialog that asks the window
  // manager to move, resize (to its fixed size) and close it, with a title
  // and a menu, and for no minimise or maximise function or button; and what
  // openbox offers it: moving and closing, neither resizing nor maximising.
  // openbox lets no hint take minimising (or full screen) from a dialog.
  void CheckAFixedDialog(const std::string& props, const std::string& what) {
    Check(props.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos,
          what + " is not a dialog:\n" + props);
    unsigned flags = 0, functions = 0, decorations = 0;
    const std::size_t hints = props.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = ");
    Check(hints != std::string::npos &&
              std::sscanf(props.c_str() + hints, "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = %x, %x, %x",
                          &flags, &functions, &decorations) == 3,
          what + ": no window manager hints");
    Check((flags & 0x03) == 0x03, what + " leaves its functions or decorations to the manager");
    Check((functions & (0x08 | 0x10)) == 0 && (decorations & (0x20 | 0x40)) == 0,
          what + " asks for minimise or maximise");
    Check((functions & 0x20) != 0 && (decorations & 0x08) != 0,
          what + " asks for no title or no close");
    const std::size_t actions = props.find("_NET_WM_ALLOWED_ACTIONS(ATOM) = ");
    Check(actions != std::string::npos, what + ": no allowed actions:\n" + props);
    const std::string offered = props.substr(actions, props.find('\n', actions) - actions);
    for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"}) {
      Check(offered.find(action) != std::string::npos, what + " lacks " + action);
    }
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                               "_NET_WM_ACTION_RESIZE"}) {
      Check(offered.find(action) == std::string::npos, what + " offers " + action);
    }
  }

  // Reports in the child, which ends with a non-zero code at the end.
  void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    failed_ = true;
  }
  void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
  }
  [[noreturn]] void End() {
    form_.reset();
    std::_Exit(failed_ ? 1 : 0);
  }

  const TempDir temp_;
  const fs::path root_ = fs::canonical(temp_.path());
  std::unique_ptr<MadeUpDrives> drives_;
  std::unique_ptr<TForm1> form_;
  bool failed_ = false;
};

TEST_F(WindowManagerTest, TheMainWindowsOuterSizeIsTheDesignedSize) {
  const auto run = [this] {
    Open();
    const QRect expected(285, 165, Scaled(394), Scaled(276));
    std::optional<Framed> framed;
    const bool as_designed = Eventually([&] {
      framed = Measure(form_->winId());
      return framed && framed->outer == expected;
    });
    if (!framed) {
      Fail("could not measure the main window");
      End();
    }
    Check(as_designed, "outer " + Text(framed->outer) + ", expected " + Text(expected));
    // The controls keep their places, all inside the client area.
    Check(form_->PMBtn->geometry() == ScaledRect(152, 197, 65, 25), "PMBtn moved");
    Check(form_->FileListBox1->geometry() == ScaledRect(200, 32, 177, 153), "list moved");
    const QPoint button_end = form_->PMBtn->mapTo(form_.get(), form_->PMBtn->rect().bottomRight());
    Check(button_end.y() < form_->height(), "the buttons are cut off");
    End();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST_F(WindowManagerTest, TheDialogFirstOpensCentredByItsOuterSizeAsTheMainWindowsTransient) {
  // Through the program's own start-up, which makes both windows.
  const auto run = [this] {
    drives_ = std::make_unique<MadeUpDrives>(
        std::vector<platform::Drive>{{root_.string(), platform::DriveType::kFixed, "", ""}});
    fs::current_path(root_);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
      TForm1* form = FindTopLevel<TForm1>();
      if (form == nullptr || TForm1Peer::DriveChangeRuns(*form) == 0) return;
      poll.stop();
      QTimer::singleShot(0, [this, form] { CheckTheDialog(*form); });
      QTest::mouseClick(form->PMBtn, Qt::LeftButton);
      form->close();
    });
    poll.start(5);
    Check(RunTallyfix(*drives_) == 0, "the program failed");
    End();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// The error box the application's error handler shows.
TEST_F(WindowManagerTest, TheErrorBoxIsAFixedDialog) {
  const auto run = [this] {
    Open();
    QTimer::singleShot(0, [this] {
      QMessageBox* box = FindTopLevel<QMessageBox>();
      if (box == nullptr || !QTest::qWaitForWindowExposed(box, 30000)) {
        Fail("the error box was not shown");
        End();
      }
      std::optional<Framed> framed;
      const bool typed = Eventually([&] {
        framed = Measure(box->winId());
        return framed && framed->properties.find("_NET_WM_ALLOWED_ACTIONS") != std::string::npos;
      });
      if (!typed) {
        Fail("could not read the error box's properties");
        End();
      }
      CheckAFixedDialog(framed->properties, "the error box");
      box->button(QMessageBox::Ok)->click();
    });
    ShowErrorBox("'x' は整数ではありません");
    End();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tallyfix
