#pragma once
// The game list (control 1000) behaves as the window system's list box of its size: it shows
// whole rows only, its height shrunk to the last row that fits whole, and a name cut short
// with "..." shows whole in a tooltip over its line, above what the window adds about the game
// (its play history).
#include <QListWidget>
#include <functional>

namespace qvr {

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

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int rowHeight_ = 0;
    std::function<QString(const QListWidgetItem*)> toolTipNote_;
};

}  // namespace qvr
