#include "ui/qt/main_window.h"

#include <QAction>
#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "ui/core/designed_sizes.h"
#include "ui/qt/command_run.h"
#include "ui/qt/dialog_placement.h"
#include "ui/qt/directory_list_box.h"
#include "ui/qt/drive_combo_box.h"
#include "ui/qt/error_box.h"
#include "ui/qt/file_list_box.h"
#include "ui/qt/number_dialog.h"
#include "ui/qt/screen_reader_label.h"
#include "ui/qt/window_first.h"
#include "ui/qt/window_font.h"
#include "ui/qt/window_frame.h"

namespace tallyfix {
namespace {

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QColor& color,
                  int pixel_height, bool bold) {
  auto* label = new QLabel(caption, parent);
  QFont font = WindowFont();
  font.setPixelSize(pixel_height);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  // A focused button takes Enter as well as Space.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TForm1::TForm1(const platform::DriveSource& drives, ProgressObserver* observer, QWidget* parent)
    : QMainWindow(parent), core_(*this, drives, observer) {
  // The designed size is the outer one: once the window manager has framed
  // the window, the client area gives up what the frame takes. Made before
  // WindowFirst, so the correction comes before the first painting.
  new WhenFramed(*this, [this](const QMargins& frame) {
    if (windowState() == Qt::WindowNoState) resize(size().shrunkBy(frame));
  });
  // The window is painted before its lists read the disk; the readings still
  // come before any input.
  // The controls' first readings are one display: one sweep of the folder.
  new WindowFirst(*this, [this](const std::function<void()>& steps) {
    const ShownDirectory::Display display(core_.Shown());
    steps();
  });
  setWindowTitle(QStringLiteral("Tallyfix"));
  setFont(WindowFont());
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);

  // The client area below the menu bar; controls keep their designed places.
  auto* client = new QWidget(this);
  setCentralWidget(client);

  // Created in tab order: the components get their windows in this order
  // when the window is first shown.
  PMBtn = MakeButton(client, QStringLiteral("数値加減"));
  FileListBox1 = new TFileListBox(core_.Shown(), client);
  DirectoryListBox1 = new TDirectoryListBox(core_.Shown(), client);
  DriveComboBox1 = new TDriveComboBox(core_.Shown(), client);
  UpperBtn = MakeButton(client, QStringLiteral("小→大文字"));
  LowerBtn = MakeButton(client, QStringLiteral("大→小文字"));
  MainMenu1 = menuBar();
  File1 = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
  Exit1 = File1->addAction(QStringLiteral("終了(&X)"));
  ComboBox1 = new QComboBox(client);
  ComboBox1->addItems({QStringLiteral("File"), QStringLiteral("Folder")});
  Label1 = MakeLabel(client, QStringLiteral("Tallyfix ver2.0"), QColor(0x00, 0x00, 0x80), 16,
                     true);
  Label2 = MakeLabel(client, QStringLiteral("© Tallyfix 開発チーム"), QColor(0x00, 0x80, 0x80),
                     12, false);

  PMBtn->setGeometry(ScaledRect(152, 197, 65, 25));
  FileListBox1->setGeometry(ScaledRect(200, 32, 177, 153));
  DirectoryListBox1->setGeometry(ScaledRect(8, 32, 177, 153));
  DriveComboBox1->setGeometry(ScaledRect(8, 8, 177, 18));
  UpperBtn->setGeometry(ScaledRect(8, 197, 65, 25));
  LowerBtn->setGeometry(ScaledRect(80, 197, 65, 25));
  ComboBox1->setGeometry(ScaledRect(248, 8, 89, 20));
  Label1->setGeometry(ScaledRect(234, 195, 133, 16));
  Label2->setGeometry(ScaledRect(226, 211, 145, 12));

  LabelForScreenReaders(DriveComboBox1, QStringLiteral("ドライブ"));
  LabelForScreenReaders(ComboBox1, QStringLiteral("表示する種類"));

  setTabOrder(PMBtn, FileListBox1);
  setTabOrder(FileListBox1, DirectoryListBox1);
  setTabOrder(DirectoryListBox1, DriveComboBox1);
  setTabOrder(DriveComboBox1, UpperBtn);
  setTabOrder(UpperBtn, LowerBtn);
  setTabOrder(LowerBtn, ComboBox1);
  PMBtn->setFocus();

  // The designed place, moved just enough to stay on a small or scaled screen.
  resize(Scaled(kForm1Width), Scaled(kForm1Height));
  move(KeptInside(screen()->availableGeometry(), QRect(QPoint(kForm1Left, kForm1Top), size())));

  // Entries from the event loop go through the error box; the components
  // guard their own entries, so their change events run the handlers bare and
  // an error ends the component's step too.
  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] {
      const ShownDirectory::Display display(core_.Shown());
      RunGuarded([this, handler] { (this->*handler)(); });
    };
  };
  connect(PMBtn, &QPushButton::clicked, this, guarded(&TForm1::PMBtnClick));
  connect(UpperBtn, &QPushButton::clicked, this, guarded(&TForm1::UpperBtnClick));
  connect(LowerBtn, &QPushButton::clicked, this, guarded(&TForm1::LowerBtnClick));
  connect(Exit1, &QAction::triggered, this, guarded(&TForm1::Exit1Click));
  // Only the user's choice raises the change event, never a change in code.
  connect(ComboBox1, &QComboBox::activated, this, guarded(&TForm1::ComboBox1Change));
  DriveComboBox1->SetOnChange([this] { DriveComboBox1Change(); });
  DirectoryListBox1->SetOnChange([this] { DirectoryListBox1Change(); });

  FormCreate();
}

void TForm1::SetNumberDialog(TDalog1* number_dialog) { number_dialog_ = number_dialog; }

void TForm1::FormCreate() { core_.FormCreate(); }

void TForm1::DriveComboBox1Change() { core_.DriveComboBox1Change(); }

void TForm1::DirectoryListBox1Change() { core_.DirectoryListBox1Change(); }

void TForm1::ComboBox1Change() { core_.ComboBox1Change(); }

void TForm1::PMBtnClick() { core_.PMBtnClick(); }

void TForm1::UpperBtnClick() { core_.UpperBtnClick(); }

void TForm1::LowerBtnClick() { core_.LowerBtnClick(); }

void TForm1::Exit1Click() { close(); }

void TForm1::FileAllRead() { core_.FileAllRead(); }

int TForm1::ListModeIndex() const { return ComboBox1->currentIndex(); }

void TForm1::SetListModeIndex(int index) { ComboBox1->setCurrentIndex(index); }

std::string TForm1::SelectedDrive() const { return DriveComboBox1->Drive(); }

void TForm1::RebuildDirectoryList() { DirectoryListBox1->Rebuild(); }

EntryList& TForm1::FileList() { return *FileListBox1; }

void TForm1::ReadFileList() { FileListBox1->ReadDirectory(); }

// The field's text as the user typed it, bytes for the engine.
std::string TForm1::AskNumber() {
  number_dialog_->ShowModal();
  return number_dialog_->NumEdit->Text().toStdString();
}

std::unique_ptr<CommandRunView> TForm1::BeginCommandRun() {
  return std::make_unique<CommandRun>(this);
}

void TForm1::Close() { close(); }

}  // namespace tallyfix
