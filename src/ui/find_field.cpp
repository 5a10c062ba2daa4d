/*
 * Makes a line edit that floats over the bottom edge of a given list widget. It passes the list's
 * navigation keys on to the list and moves with the list through an event filter installed on it.
 * It starts hidden.
 */
#include "ui/find_field.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace qvr {

FindField::FindField(QWidget* parent, QWidget* list) : QLineEdit(parent), list_(list) {
    setPlaceholderText(QStringLiteral("Find a game"));
    setClearButtonEnabled(true);
    // Watching the list lets eventFilter reposition the field whenever the list moves or resizes.
    list_->installEventFilter(this);
    hide();
}

void FindField::placeOverList() {
    const QRect list = list_->geometry();
    const int height = sizeHint().height();
    // The field's bottom meets the list's bottom. For example, a list from y 10 to 209 with a
    // field 20 high puts the field at y 190.
    setGeometry(list.left(), list.bottom() + 1 - height, list.width(), height);
    raise();
}

void FindField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            Q_EMIT closeRequested();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A new event with the same key, modifiers and text goes to the list, so its highlight
            // moves while the focus stays in the field.
            QKeyEvent moved(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(list_, &moved);
            return;
        }
        default:
            QLineEdit::keyPressEvent(event);
    }
}

bool FindField::eventFilter(QObject* watched, QEvent* event) {
    // Only while shown. The base result is returned, so the list still gets the event.
    if (watched == list_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        isVisible())
        placeOverList();
    return QLineEdit::eventFilter(watched, event);
}

}  // namespace qvr
