/*
 * Watches enter events of the window's present child controls and the window's own leave event,
 * reporting each through one callback; no event is consumed.
 */
#include "ui/pointer_watch.h"

#include <QEnterEvent>
#include <QWidget>

namespace qvr {

PointerWatch::PointerWatch(QWidget* window, std::function<void(std::optional<QPoint>)> pointerAt)
    : QObject(window), window_(window), pointerAt_(std::move(pointerAt)) {
    window_->installEventFilter(this);
    for (QWidget* control : window_->findChildren<QWidget*>()) control->installEventFilter(this);
}

bool PointerWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && watched != window_) {
        const auto* control = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QEnterEvent*>(event)->position().toPoint();
        // Enter positions are local to the control, so they are mapped into the window.
        pointerAt_(control->mapTo(window_, at));
    } else if (event->type() == QEvent::Leave && watched == window_) {
        pointerAt_(std::nullopt);
    }
    return false;
}

}  // namespace qvr
