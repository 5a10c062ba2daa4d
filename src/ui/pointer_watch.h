#pragma once
// A window follows the mouse pointer through its own mouse moves, but a move from its surface
// straight onto one of its controls reaches it as no move at all: a hover state kept from the
// last move would stick, with its cursor and its click. PointerWatch tells the window whenever
// the pointer enters one of its controls, and when the pointer leaves the window.
#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

namespace qvr {

class PointerWatch : public QObject {
public:
    // `pointerAt` gets the pointer's place in the window's coordinates, or nothing when it has
    // left the window. The window's controls as they are now are watched.
    PointerWatch(QWidget* window, std::function<void(std::optional<QPoint>)> pointerAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(std::optional<QPoint>)> pointerAt_;
};

}  // namespace qvr
