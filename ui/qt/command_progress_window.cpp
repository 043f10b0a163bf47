/*
 * Builds a fixed-size window with a caption, a count, a name, a bar and a stop button, and turns
 * the button, Escape and the close box into calls of the one on_stop callback. ShowEntry refreshes
 * the count, name and bar in place. Nothing here hides the window, so whoever created it has to
 * destroy or hide it.
 */
#include "ui/qt/command_progress_window.h"

#include <QFontMetrics>
#include <QString>
#include <utility>

#include "ui/core/designed_sizes.h"
#include "ui/qt/display_name.h"
#include "ui/qt/window_font.h"

namespace tallyfix {
CommandProgressWindow::CommandProgressWindow(QWidget* owner, std::function<void()> on_stop)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                         Qt::WindowCloseButtonHint),
      on_stop_(std::move(on_stop)) {
  setWindowTitle(QStringLiteral("Tallyfix"));
  setFont(WindowFont());
  CaptionLabel = new QLabel(QStringLiteral("処理中…"), this);
  CountLabel = new QLabel(this);
  CountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  NameLabel = new QLabel(this);
  Bar = new QProgressBar(this);
  Bar->setTextVisible(false);
  Bar->setAccessibleName(QStringLiteral("進み具合"));
  StopBtn = new QPushButton(QStringLiteral("中止"), this);
  StopBtn->setAutoDefault(true);

  CaptionLabel->setGeometry(ScaledRect(12, 10, 120, 14));
  CountLabel->setGeometry(ScaledRect(132, 10, 116, 14));
  NameLabel->setGeometry(ScaledRect(12, 30, 236, 14));
  Bar->setGeometry(ScaledRect(12, 50, 236, 14));
  StopBtn->setGeometry(ScaledRect(98, 74, 65, 25));
  setFixedSize(Scaled(kProgressWidth), Scaled(kProgressHeight));
  StopBtn->setFocus();

  connect(StopBtn, &QPushButton::clicked, this, [this] { on_stop_(); });
}

void CommandProgressWindow::ShowEntry(int number, int total, std::string_view name) {
  CountLabel->setText(QStringLiteral("%1 / %2").arg(number).arg(total));
  // The label's width is fixed, so a long name loses its middle and keeps its start and its
  // ending. Decoding comes first because eliding measures characters in the label's font.
  NameLabel->setText(NameLabel->fontMetrics().elidedText(DisplayName(name), Qt::ElideMiddle,
                                                         NameLabel->width()));
  Bar->setRange(0, total);
  // The entry shown is still under way, so the bar counts the ones before it: entry 1 of 4 gives
  // 0, entry 4 gives 3.
  Bar->setValue(number - 1);
}

// The window stays until the command ends; Escape and the close box only ask
// it to stop, as "中止" does.
void CommandProgressWindow::reject() { on_stop_(); }

}  // namespace tallyfix
