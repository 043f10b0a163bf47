// Drawing an owner-drawn row's background (selection, focus) without its text or icon.
#ifndef TALLYFIX_UI_QT_ROW_BACKGROUND_H_
#define TALLYFIX_UI_QT_ROW_BACKGROUND_H_

#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace tallyfix {

// Draws the row's background in its widget's style and returns that style.
const QStyle& DrawRowBackground(QPainter& painter, QStyleOptionViewItem option);

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_ROW_BACKGROUND_H_
