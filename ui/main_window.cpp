#include "ui/main_window.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <string_view>

#include "engine/entry_listing.h"
#include "engine/renumber_command.h"
#include "ui/command_run.h"
#include "ui/dialog_placement.h"
#include "ui/error_box.h"
#include "ui/screen_reader_label.h"
#include "ui/window_first.h"
#include "ui/window_font.h"
#include "ui/window_frame.h"

namespace tallyfix {
namespace {

constexpr int kDesignedLeft = 285;
constexpr int kDesignedTop = 165;
constexpr int kDesignedWidth = 394;
constexpr int kDesignedHeight = 276;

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

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  // The designed size is the outer one: once the window manager has framed
  // the window, the client area gives up what the frame takes. Made before
  // WindowFirst, so the correction comes before the first painting.
  new WhenFramed(*this, [this](const QMargins& frame) {
    if (windowState() == Qt::WindowNoState) resize(size().shrunkBy(frame));
  });
  // The window is painted before its lists read the disk; the readings still
  // come before any input.
  new WindowFirst(*this);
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
  FileListBox1 = new TFileListBox(client);
  DirectoryListBox1 = new TDirectoryListBox(client);
  DriveComboBox1 = new TDriveComboBox(client);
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
  resize(Scaled(kDesignedWidth), Scaled(kDesignedHeight));
  move(KeptInside(screen()->availableGeometry(),
                  QRect(QPoint(kDesignedLeft, kDesignedTop), size())));

  // Entries from the event loop go through the error box; the components
  // guard their own entries, so their change events run the handlers bare and
  // an error ends the component's step too.
  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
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

void TForm1::FormCreate() { ComboBox1->setCurrentIndex(0); }

void TForm1::DriveComboBox1Change() {
  ++drive_change_runs_;
  const std::string drive = DriveComboBox1->Drive();
  DirectoryListBox1->SetDrive(drive);
  FileListBox1->SetDrive(drive);
  FileListBox1->SetDirectory(DirectoryListBox1->Directory());
  FileAllRead();
}

void TForm1::DirectoryListBox1Change() { FileAllRead(); }

void TForm1::ComboBox1Change() { FileAllRead(); }

void TForm1::PMBtnClick() {
  number_dialog_->ShowModal();
  const QByteArray delta_text = number_dialog_->NumEdit->Text().toUtf8();
  RunCommand([&](CommandProgress& progress) {
    RenumberSelection(DirectoryListBox1->Directory(), *FileListBox1, Mode(),
                      std::string_view(delta_text.constData(),
                                       static_cast<std::size_t>(delta_text.size())),
                      progress);
  });
}

void TForm1::UpperBtnClick() { RunCaseCommand(CaseTarget::kUpper); }

void TForm1::LowerBtnClick() { RunCaseCommand(CaseTarget::kLower); }

void TForm1::Exit1Click() { close(); }

void TForm1::FileAllRead() {
  ++file_all_read_runs_;
  const std::string directory = DirectoryListBox1->Directory();
  if (Mode() == ListMode::kFolder) {
    GetSubDirectories(directory, *FileListBox1);
    return;
  }
  FileListBox1->SetDirectory(directory);
  FileListBox1->ReadDirectory();
}

void TForm1::GetSubDirectories(const std::string& directory, EntryList& target) {
  tallyfix::GetSubDirectories(directory, target);
}

ListMode TForm1::Mode() const {
  return ComboBox1->currentIndex() == 1 ? ListMode::kFolder : ListMode::kFile;
}

void TForm1::RunCaseCommand(CaseTarget target) {
  RunCommand([&](CommandProgress& progress) {
    ChangeCaseOfSelection(*FileListBox1, Mode(), target, progress);
  });
}

void TForm1::RunCommand(const std::function<void(CommandProgress&)>& entries_step) {
  CommandRun run(this);
  entries_step(run);
  run.EntriesDone();
  // The program ends: lists nobody will see are not read again.
  if (run.close_requested()) {
    close();
    return;
  }
  FileAllRead();
  DirectoryListBox1->Rebuild();
}

}  // namespace tallyfix
