#pragma once
// Colours of the colour scheme put on widgets: the window's coloured controls and the colour
// dialog's own boxes take them the same way.
#include <QColor>

#include "model/colour_scheme.h"

class QWidget;

namespace qvr {

inline QColor toColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Text in `text` on a filled background of `back`.
void colourWidget(QWidget* widget, QColor text, QColor back);

}  // namespace qvr
