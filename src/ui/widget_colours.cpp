/*
 * Sets both text roles and both background roles, so the colours hold whichever roles the widget
 * paints with, and turns on automatic filling so the background is actually painted.
 */
#include "ui/widget_colours.h"

#include <QPalette>
#include <QWidget>

namespace qvr {

void colourWidget(QWidget* widget, QColor text, QColor back) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace qvr
