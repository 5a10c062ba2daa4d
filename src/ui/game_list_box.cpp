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

void GameListBox::showOnlyRows(const std::vector<size_t>& rows) {
    auto next = rows.begin();
    for (int row = 0; row < count(); ++row) {
        const bool shown = next != rows.end() && *next == size_t(row);
        if (shown) ++next;
        // Only the rows that change: each change is a step of the view's next layout.
        if (isRowHidden(row) == shown) setRowHidden(row, !shown);
    }
}

int GameListBox::shownCount() const {
    int shown = 0;
    for (int row = 0; row < count(); ++row) shown += isRowHidden(row) ? 0 : 1;
    return shown;
}

int GameListBox::shownRow(int n) const {
    if (n < 0) return -1;
    for (int row = 0; row < count(); ++row)
        if (!isRowHidden(row) && n-- == 0) return row;
    return -1;
}

// The type-ahead of a list view finds hidden rows too; a hidden game must never be the one
// highlighted, since Enter would launch a game the user cannot see.
void GameListBox::keyboardSearch(const QString& search) {
    const QModelIndex before = currentIndex();
    QListWidget::keyboardSearch(search);
    if (currentIndex().isValid() && isRowHidden(currentIndex().row())) setCurrentIndex(before);
}

}  // namespace qvr
