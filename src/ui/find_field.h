#pragma once
// The find field over the game list's bottom edge. What is typed narrows the list; the arrow and
// page keys still move the list's highlight, Enter launches the highlighted game (the window's
// default button), and Escape clears the field and closes it.
#include <QLineEdit>

namespace qvr {

class FindField : public QLineEdit {
    Q_OBJECT

public:
    explicit FindField(QWidget* parent, QWidget* list);

    // Lies over the list's bottom row, as wide as the list; follows the list when it moves.
    void placeOverList();

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* list_;
};

}  // namespace qvr
