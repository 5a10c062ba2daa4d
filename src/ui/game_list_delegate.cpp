/*
 * Paints the game list's lines. A line the isFavourite callback accepts is drawn with its name in
 * a narrowed rectangle, and a star is drawn right-aligned in the freed strip. Any other line is
 * painted by the base delegate unchanged.
 */
#include "ui/game_list_delegate.h"

#include <QPainter>

namespace qvr {

GameListDelegate::GameListDelegate(QObject* parent, IsFavourite isFavourite)
    : QStyledItemDelegate(parent), isFavourite_(std::move(isFavourite)) {}

QString GameListDelegate::favouriteMark() { return QString(QChar(0x2605)); }  // a black star

void GameListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (!isFavourite_(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The name gives way to the star, which stands at the line's right end.
    const int markWidth = option.fontMetrics.horizontalAdvance(favouriteMark()) + 4;
    QStyleOptionViewItem shortened = option;
    shortened.rect.setRight(option.rect.right() - markWidth);
    QStyledItemDelegate::paint(painter, shortened, index);

    // The fill covers exactly the strip cut off the name's rectangle, from its right edge plus
    // one, markWidth wide.
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)  // the highlight runs under the star too
        painter->fillRect(
            QRect(shortened.rect.right() + 1, option.rect.top(), markWidth, option.rect.height()),
            option.palette.brush(QPalette::Highlight));
    // save and restore keep the pen change from reaching other painting with the same painter.
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Right-aligned, 2 pixels in from the line's right edge.
    painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                      favouriteMark());
    painter->restore();
}

}  // namespace qvr
