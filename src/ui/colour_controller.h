#pragma once
// The main window's Colours button: the colour preferences dialog on a copy of the window's
// scheme, and a changed scheme taken at once and written to qvr.cfg.
#include <QWidget>
#include <functional>

#include "model/colour_scheme.h"

namespace qvr {

class ColourController {
public:
    // `scheme` is the application's; `schemeTaken` shows it on the window's controls and
    // tooltips and writes the settings file.
    ColourController(ColourScheme& scheme, QWidget& owner, std::function<void()> schemeTaken)
        : scheme_(scheme), owner_(owner), schemeTaken_(std::move(schemeTaken)) {}

    // After OK with a change in any byte: the nine coloured controls and the tooltips take the
    // new colours and the settings file is written. Otherwise nothing changes.
    void onColours();

private:
    ColourScheme& scheme_;
    QWidget& owner_;
    std::function<void()> schemeTaken_;
};

}  // namespace qvr
