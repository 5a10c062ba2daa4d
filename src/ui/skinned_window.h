#pragma once
// What the skin controller changes of the main window's look: its colours, tooltips and the
// skin's background and logo pictures.
#include <QImage>
#include <QPixmap>

#include "skin/skin_tooltips.h"

namespace qvr {

class SkinnedWindow {
public:
    // Colours the nine coloured controls from the colour scheme.
    virtual void applyColourScheme() = 0;
    // The tooltips take the ToolTips colours of the scheme.
    virtual void applyToolTipColours() = 0;
    // The tooltips of the ten panel buttons and the panel's check box, in the skin keys' order.
    virtual void setToolTipTexts(const SkinToolTips& texts) = 0;
    // The skin's pictures; a null picture leaves its element undrawn.
    virtual void setBackgroundPicture(QImage picture) = 0;
    virtual const QImage& backgroundPicture() const = 0;
    virtual void setLogoPicture(QPixmap picture) = 0;

protected:
    ~SkinnedWindow() = default;
};

}  // namespace qvr
