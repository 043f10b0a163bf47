// The main window end to end: real widgets, real temporary directories.
#include "ui/main_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/drive_list_override.h"
#include "platform/drives.h"
#include "support/scoped_current_directory.h"
#include "support/temp_dir.h"
#include "support/ui_peers.h"
#include "ui/number_dialog.h"

namespace tallyfix {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Entries(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.Name(i));
  return names;
}

std::vector<std::string> SelectedEntries(const TFileListBox& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Selected(i)) names.push_back(list.Name(i));
  }
  return names;
}

std::vector<std::string> DirectoryRows(const TDirectoryListBox& list) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = list.model();
  for (int row = 0; row < model->rowCount(); ++row) {
    rows.push_back(model->data(model->index(row, 0), Qt::DisplayRole).toString().toStdString());
  }
  return rows;
}

void ClickRow(QListView& view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QRect rect = view.visualRect(view.model()->index(row, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
}

void ClickEntry(TFileListBox& list, const std::string& name,
                Qt::KeyboardModifiers modifiers = {}) {
  const std::vector<std::string> names = Entries(list);
  const auto found = std::find(names.begin(), names.end(), name);
  ASSERT_NE(found, names.end()) << name;
  ClickRow(list, static_cast<int>(found - names.begin()), modifiers);
}

// Acts on every modal window of type Window that opens while it lives.
template <typename Window>
class OnModal {
 public:
  explicit OnModal(std::function<void(Window&)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
      if (window == nullptr || !window->isVisible()) return;
      ++opened_;
      act_(*window);
    });
    timer_.start(5);
  }

  int opened() const { return opened_; }

 private:
  std::function<void(Window&)> act_;
  QTimer timer_;
  int opened_ = 0;
};

// Types the number into the dialog's field and presses "OK".
std::function<void(TDalog1&)> Enter(const QString& number) {
  return [number](TDalog1& dialog) {
    // The first showing selects the field's text, so typing replaces it.
    QTest::keyClicks(dialog.focusWidget(), number);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  };
}

struct ErrorBoxSeen {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

std::function<void(QMessageBox&)> Acknowledge(std::vector<ErrorBoxSeen>& seen) {
  return [&seen](QMessageBox& box) {
    seen.push_back({box.text(), box.windowTitle(), box.icon()});
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  };
}

class MainWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    form_.reset();
    dialog_.reset();
    drives_.reset();
  }

  // Opens the window in start, with the given folders standing for the drives.
  void Open(const fs::path& start, const std::vector<fs::path>& drive_roots) {
    std::vector<platform::Drive> drives;
    for (const auto& drive_root : drive_roots) {
      drives.push_back({drive_root.string(), platform::DriveType::kFixed, "", ""});
    }
    drives_ = std::make_unique<platform::ScopedDriveList>(std::move(drives));
    fs::current_path(start);
    form_ = std::make_unique<TForm1>();
    dialog_ = std::make_unique<TDalog1>();
    form_->SetNumberDialog(dialog_.get());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  void Open(const fs::path& start) { Open(start, {root_}); }

  const ScopedCurrentDirectory saved_directory_;
  const TempDir temp_;
  // As the system reports it once entered.
  const fs::path root_ = fs::canonical(temp_.path());
  std::unique_ptr<platform::ScopedDriveList> drives_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TDalog1> dialog_;
};

TEST_F(MainWindowTest, StartsInFileModeListingTheStartDirectory) {
  WriteFile(root_ / "b.txt", "b");
  WriteFile(root_ / "a.txt", "a");
  fs::create_directory(root_ / "sub");
  Open(root_);

  EXPECT_EQ(form_->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form_->ComboBox1->currentText(), "File");
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), 1);
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 1);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("a.txt", "b.txt"));
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_.string());
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("sub"));
  EXPECT_EQ(form_->focusWidget(), form_->PMBtn);
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrderAndResizingMovesNone) {
  Open(root_);
  const std::vector<QWidget*> order = {
      form_->FileListBox1, form_->DirectoryListBox1, form_->DriveComboBox1, form_->UpperBtn,
      form_->LowerBtn,     form_->ComboBox1,         form_->PMBtn};
  for (QWidget* next : order) {
    QTest::keyClick(form_->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form_->focusWidget(), next) << next->metaObject()->className();
  }

  std::vector<QRect> places;
  for (QWidget* control : order) places.push_back(control->geometry());
  form_->resize(form_->width() + 120, form_->height() + 80);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i]->geometry(), places[i]) << order[i]->metaObject()->className();
  }
}

TEST_F(MainWindowTest, RenumberCopiesTheSelectedFilesIntoTheWorkFolder) {
  for (const char* name : {"photo01.jpg", "photo02.jpg", "photo03.jpg", "zzz.txt"}) {
    WriteFile(root_ / name, name);
  }
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  ClickEntry(list, "photo01.jpg");
  ClickEntry(list, "photo03.jpg", Qt::ShiftModifier);
  ClickEntry(list, "photo02.jpg", Qt::ControlModifier);
  ASSERT_THAT(SelectedEntries(list), ElementsAre("photo01.jpg", "photo03.jpg"));
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  OnModal<TDalog1> dialog(Enter("10"));
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  EXPECT_EQ(dialog.opened(), 1);
  EXPECT_THAT(NamesIn(root_ / "temp"), ElementsAre("photo11.jpg", "photo13.jpg"));
  EXPECT_EQ(ReadFile(root_ / "temp" / "photo11.jpg"), "photo01.jpg");
  EXPECT_EQ(ReadFile(root_ / "temp" / "photo13.jpg"), "photo03.jpg");
  EXPECT_THAT(NamesIn(root_),
              ElementsAre("photo01.jpg", "photo02.jpg", "photo03.jpg", "temp", "zzz.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("temp"));
  EXPECT_THAT(Entries(list), ElementsAre("photo01.jpg", "photo02.jpg", "photo03.jpg", "zzz.txt"));
  EXPECT_THAT(SelectedEntries(list), IsEmpty());
}

struct CaseCase {
  const char* label;
  bool folder_mode;
  bool upper;
  std::vector<std::string> names;
  // Clicked in this order: the first alone, then "+name" with Ctrl, ">name"
  // with Shift.
  std::vector<std::string> clicks;
  // In the list's order.
  std::vector<std::string> names_after;
};

void PrintTo(const CaseCase& param, std::ostream* out) { *out << param.label; }

class CaseCommandTest : public MainWindowTest,
                        public testing::WithParamInterface<CaseCase> {};

TEST_P(CaseCommandTest, RenamesTheSelectionAndRefreshesBothLists) {
  const CaseCase& param = GetParam();
  for (const auto& name : param.names) {
    if (param.folder_mode) {
      fs::create_directory(root_ / name);
    } else {
      WriteFile(root_ / name, name);
    }
  }
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  if (param.folder_mode) {
    QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
    ASSERT_EQ(form_->ComboBox1->currentIndex(), 1);
  }
  for (const auto& click : param.clicks) {
    if (click[0] == '+') {
      ClickEntry(list, click.substr(1), Qt::ControlModifier);
    } else if (click[0] == '>') {
      ClickEntry(list, click.substr(1), Qt::ShiftModifier);
    } else {
      ClickEntry(list, click);
    }
  }
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  QTest::mouseClick(param.upper ? form_->UpperBtn : form_->LowerBtn, Qt::LeftButton);

  EXPECT_THAT(NamesIn(root_), UnorderedElementsAreArray(param.names_after));
  EXPECT_EQ(Entries(list), param.names_after);
  EXPECT_THAT(SelectedEntries(list), IsEmpty());
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  const std::vector<std::string> rows = DirectoryRows(*form_->DirectoryListBox1);
  for (const auto& name : param.names_after) {
    EXPECT_EQ(std::count(rows.begin(), rows.end(), name), param.folder_mode ? 1 : 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CaseCommandTest,
    testing::Values(
        CaseCase{"UpperFiles", false, true, {"alpha.txt", "beta.txt", "gamma.md"},
                 {"alpha.txt", "+gamma.md"}, {"ALPHA.TXT", "beta.txt", "GAMMA.MD"}},
        CaseCase{"LowerFiles", false, false, {"A.TXT", "B.TXT", "C.TXT", "D.TXT"},
                 {"B.TXT", ">D.TXT", "+C.TXT"}, {"A.TXT", "b.txt", "C.TXT", "d.txt"}},
        CaseCase{"LowerFolders", true, false, {"DATA", "Disc1", "keep"},
                 {"DATA", ">Disc1"}, {"data", "disc1", "keep"}}),
    [](const testing::TestParamInfo<CaseCase>& param_info) { return param_info.param.label; });

TEST_F(MainWindowTest, RenumberWithNothingSelectedStillOpensTheDialog) {
  WriteFile(root_ / "a1.txt", "a");
  Open(root_);
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  OnModal<TDalog1> dialog(Enter("1"));
  // The focus starts on the renumber button, so Enter runs it.
  QTest::keyClick(form_->focusWidget(), Qt::Key_Return);

  EXPECT_EQ(dialog.opened(), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "temp"));
  EXPECT_THAT(NamesIn(root_ / "temp"), IsEmpty());
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 2);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Contains("temp"));
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("a1.txt"));
}

TEST_F(MainWindowTest, RenumberStoppingOnANameWithoutDigitsLeavesTheListsAsTheyWere) {
  for (const char* name : {"a1.txt", "b.txt", "c3.txt"}) WriteFile(root_ / name, name);
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;
  ClickEntry(list, "a1.txt");
  ClickEntry(list, "c3.txt", Qt::ShiftModifier);
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<TDalog1> dialog(Enter("1"));
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  QTest::mouseClick(form_->PMBtn, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'' は整数ではありません.");
  EXPECT_EQ(boxes[0].title, "Tallyfix");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
  EXPECT_THAT(NamesIn(root_ / "temp"), ElementsAre("a2.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before);
  EXPECT_THAT(DirectoryRows(*form_->DirectoryListBox1), Not(Contains("temp")));
  EXPECT_THAT(SelectedEntries(list), ElementsAre("a1.txt", "b.txt", "c3.txt"));
}

TEST_F(MainWindowTest, FolderModeListsSubdirectoriesAndFileModeFilesAgain) {
  WriteFile(root_ / "file.txt", "f");
  fs::create_directory(root_ / "sub");
  fs::create_directory(root_ / ".hidden");
  Open(root_);
  TFileListBox& list = *form_->FileListBox1;

  QTest::keyClick(form_->ComboBox1, Qt::Key_Down);
  EXPECT_EQ(form_->ComboBox1->currentText(), "Folder");
  EXPECT_THAT(Entries(list), ElementsAre(".hidden", "sub"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 2);

  QTest::keyClick(form_->ComboBox1, Qt::Key_Up);
  EXPECT_EQ(form_->ComboBox1->currentText(), "File");
  EXPECT_THAT(Entries(list), ElementsAre("file.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), 3);
}

TEST_F(MainWindowTest, OpeningARemovedDirectoryShowsTheErrorAndKeepsTheLists) {
  WriteFile(root_ / "keep.txt", "k");
  fs::create_directory(root_ / "gone");
  Open(root_);
  const std::vector<std::string> rows_before = DirectoryRows(*form_->DirectoryListBox1);
  const auto gone = std::find(rows_before.begin(), rows_before.end(), "gone");
  ASSERT_NE(gone, rows_before.end());
  fs::remove(root_ / "gone");
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  ClickRow(*form_->DirectoryListBox1, static_cast<int>(gone - rows_before.begin()));
  QTest::keyClick(form_->DirectoryListBox1, Qt::Key_Return);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), root_.string());
  EXPECT_EQ(DirectoryRows(*form_->DirectoryListBox1), rows_before);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("keep.txt"));
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before);
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(MainWindowTest, PickingAnotherDriveMovesBothListsThere) {
  const fs::path drive_a = root_ / "a";
  const fs::path drive_b = root_ / "b";
  fs::create_directories(drive_a / "work");
  fs::create_directory(drive_b);
  WriteFile(drive_a / "work" / "on_a.txt", "a");
  WriteFile(drive_b / "on_b1.txt", "b");
  WriteFile(drive_b / "on_b2.txt", "b");
  Open(drive_a / "work", {drive_a, drive_b});
  ASSERT_EQ(form_->DriveComboBox1->Drive(), drive_a.string());
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);
  const int changes_before = TForm1Peer::DriveChangeRuns(*form_);

  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Down);

  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_b.string());
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), changes_before + 2);
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 3);
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), drive_b.string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_b1.txt", "on_b2.txt"));
  EXPECT_EQ(fs::current_path(), drive_b);
}

TEST_F(MainWindowTest, AFailedDrivePickShowsOneErrorAndKeepsTheLists) {
  const fs::path drive_a = root_ / "a";
  const fs::path drive_b = root_ / "b";
  fs::create_directories(drive_a / "work");
  fs::create_directory(drive_b);
  WriteFile(drive_a / "work" / "on_a.txt", "a");
  Open(drive_a / "work", {drive_a, drive_b});
  fs::remove(drive_b);
  const int changes_before = TForm1Peer::DriveChangeRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Down);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  EXPECT_EQ(TForm1Peer::DriveChangeRuns(*form_), changes_before + 1);
  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_b.string());
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), (drive_a / "work").string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_a.txt"));
  EXPECT_EQ(fs::current_path(), drive_a / "work");

  // Picking the previous drive again brings the three lists in line.
  QTest::keyClick(form_->DriveComboBox1, Qt::Key_Up);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(form_->DriveComboBox1->Drive(), drive_a.string());
  EXPECT_EQ(form_->DirectoryListBox1->Directory(), (drive_a / "work").string());
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("on_a.txt"));
}

TEST_F(MainWindowTest, ACommandWhoseRefreshFailsDoesNotRebuildTheDirectoryList) {
  fs::create_directory(root_ / "work");
  WriteFile(root_ / "work" / "file.txt", "f");
  Open(root_ / "work");
  const std::vector<std::string> rows_before = DirectoryRows(*form_->DirectoryListBox1);
  fs::remove_all(root_ / "work");
  const int reads_before = TForm1Peer::FileAllReadRuns(*form_);

  std::vector<ErrorBoxSeen> boxes;
  OnModal<QMessageBox> error_box(Acknowledge(boxes));
  QTest::mouseClick(form_->UpperBtn, Qt::LeftButton);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルが見つかりません.");
  EXPECT_EQ(TForm1Peer::FileAllReadRuns(*form_), reads_before + 1);
  EXPECT_EQ(DirectoryRows(*form_->DirectoryListBox1), rows_before);
  EXPECT_THAT(Entries(*form_->FileListBox1), ElementsAre("file.txt"));
}

}  // namespace
}  // namespace tallyfix
