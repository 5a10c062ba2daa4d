#pragma once
// Draws the game list's lines: a favourite carries a star at the right end of its line, in the
// line's own text colour, so it reads on every skin's colours and on the plain look.
#include <QStyledItemDelegate>
#include <functional>

namespace qvr {

class GameListDelegate : public QStyledItemDelegate {
public:
    using IsFavourite = std::function<bool(const QModelIndex& line)>;
    GameListDelegate(QObject* parent, IsFavourite isFavourite);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The mark drawn after a favourite's name.
    static QString favouriteMark();

private:
    IsFavourite isFavourite_;
};

}  // namespace qvr
