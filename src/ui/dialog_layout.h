#pragma once
// Absolute placement of controls in dialog units. The layouts, the flip offsets and the skin
// pictures were made for a dialog font whose unit is 1.5 pixels across and 1.625 pixels down;
// every value is converted on its own and rounded half away from zero, so 425 x 284 units
// are 638 x 462 pixels.
#include <QFont>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "ui/control_ids.h"

namespace qvr {

inline int dialogUnitsX(int units) { return int(std::lround(units * 1.5)); }
inline int dialogUnitsY(int units) { return int(std::lround(units * 1.625)); }

inline QRect dialogUnitRect(int x, int y, int width, int height) {
    return QRect(dialogUnitsX(x), dialogUnitsY(y), dialogUnitsX(width), dialogUnitsY(height));
}

// A point test with every edge included, as the window system's rectangles are tested here:
// the right and bottom edges lie just outside the widget's last column and row.
inline bool containsEdgesIncluded(const QRect& rect, QPoint point) {
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() &&
           point.y() >= rect.top() && point.y() <= rect.top() + rect.height();
}

// The dialogs' font: an 8-point sans serif whose metrics suit the units above.
inline QFont dialogFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                      "DejaVu Sans Condensed", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

// The owner a dialog opens over: the window while it is shown, so that the dialog is centred on
// it; none while it is hidden (at the first run), so that the dialog is centred on the screen
// and not on the corner where the hidden window would stand.
inline QWidget* shownOwner(QWidget* window) {
    return window && window->isVisible() ? window : nullptr;
}

// A new child control at a rectangle in dialog units.
template <class Widget, class... Args>
Widget* placeControl(QWidget* parent, QRect units, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setGeometry(dialogUnitRect(units.x(), units.y(), units.width(), units.height()));
    return widget;
}

// The same for a control with an identifier, which becomes its objectName.
template <class Widget, class... Args>
Widget* placeControl(QWidget* parent, int id, QRect units, Args&&... args) {
    auto* widget = placeControl<Widget>(parent, units, std::forward<Args>(args)...);
    widget->setObjectName(controlName(id));
    return widget;
}

}  // namespace qvr
