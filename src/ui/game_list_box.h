#pragma once
// The game list (control 1000) behaves as the window system's list box of its size: it shows
// whole rows only, its height shrunk to the last row that fits whole, and a name cut short
// with "..." shows whole in a tooltip over its line, above what the window adds about the game
// (its play history).
//
// Finding a game narrows the list by hiding rows, never by refilling it: a keystroke on a list
// of thousands only flips the rows that change, and the list's own type-ahead, highlight and
// painting work on the rows left shown.
#include <QListWidget>
#include <cstddef>
#include <functional>
#include <vector>

namespace qvr {

// The item data that names an item's game: its place in the library (a number, looked up in
// the library each time, so that an item never holds on to a record a rescan has replaced).
inline constexpr int kGamePlaceRole = Qt::UserRole;

class GameListBox : public QListWidget {
    Q_OBJECT

public:
    explicit GameListBox(QWidget* parent = nullptr);

    // Shrinks the list to whole rows; called once its place and font are set.
    void showWholeRowsOnly();
    // The height of one line.
    int rowHeight() const { return rowHeight_; }
    // True when `item`'s name is too wide for its line and is shown cut short.
    bool isCutShort(const QListWidgetItem* item) const;
    // What the tooltip of an item says besides its name; an empty text adds nothing.
    void setToolTipNote(std::function<QString(const QListWidgetItem*)> note) {
        toolTipNote_ = std::move(note);
    }

    // Shows the rows given (ascending) and hides every other.
    void showOnlyRows(const std::vector<size_t>& rows);
    // The number of rows shown, and the row of the `n`th of them (-1 when there is none).
    int shownCount() const;
    int shownRow(int n) const;

    // Type-ahead lands on shown rows only.
    void keyboardSearch(const QString& search) override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int rowHeight_ = 0;
    std::function<QString(const QListWidgetItem*)> toolTipNote_;
};

}  // namespace qvr
