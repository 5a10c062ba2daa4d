#pragma once
// The colours of QVR's first-run skin, "Default", as its colours.dat gives them.
#include <cstddef>  // model/colour_scheme.h uses size_t without it

#include "model/colour_scheme.h"

namespace qvr::demo {

// Draws the skin: needs a QGuiApplication.
ColourScheme defaultSkinColours();

}  // namespace qvr::demo
