/*
 * Draws the default skin and copies its colours file into a ColourScheme, but only when the file's
 * size matches the scheme's bytes; otherwise the defaults stay.
 */
#include "demo/skin_colours.h"

#include <algorithm>

#include "skin/colours_file.h"
#include "ui/skin_art.h"

namespace qvr::demo {

ColourScheme defaultSkinColours() {
    ColourScheme scheme;
    for (const SkinFile& file : drawDefaultSkin())
        if (file.name == kColoursFileName && file.data.size() == scheme.bytes.size())
            std::copy(file.data.begin(), file.data.end(), scheme.bytes.begin());
    return scheme;
}

}  // namespace qvr::demo
