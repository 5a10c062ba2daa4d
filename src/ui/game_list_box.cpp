#include "ui/game_list_box.h"

#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace qvr {

GameListBox::GameListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the same height: the list need not measure thousands of items.
    setUniformItemSizes(true);
    // Names too wide for the list are cut short with "..." at its edge, not scrolled to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
}

void GameListBox::showWholeRowsOnly() {
    addItem(QStringLiteral("Ag"));  // a line to measure
    rowHeight_ = sizeHintForRow(0);
    clear();
    const int frame = 2 * frameWidth();
    const int rows = std::max(1, (height() - frame) / rowHeight_);
    resize(width(), frame + rows * rowHeight_);
}

// The width the style leaves for a line's text: the line less a margin on either side.
bool GameListBox::isCutShort(const QListWidgetItem* item) const {
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect line = visualItemRect(item).intersected(viewport()->rect());
    return fontMetrics().horizontalAdvance(item->text()) > line.width() - 2 * margin;
}

bool GameListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = itemAt(help->pos());
    QStringList lines;
    if (item && isCutShort(item)) lines << item->text();
    if (item && toolTipNote_) {
        const QString note = toolTipNote_(item);
        if (!note.isEmpty()) lines << note;
    }
    if (!lines.isEmpty())
        QToolTip::showText(help->globalPos(), lines.join('\n'), viewport());
    else
        QToolTip::hideText();
    return true;
}

}  // namespace qvr
