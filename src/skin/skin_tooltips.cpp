/*
 * Fills each tooltip from its SKIN.DAT key, falling back to the key's default text.
 */
#include "skin/skin_tooltips.h"

#include "skin/skin_dat.h"

namespace qvr {

// Empty text holds no entries, so every key takes its default.
SkinToolTips defaultToolTips() { return skinToolTips({}); }

SkinToolTips skinToolTips(std::string_view skinDat) {
    SkinToolTips texts;
    for (size_t i = 0; i < kSkinToolTipCount; ++i)
        texts[i] = skinDatValue(skinDat, kSkinToolTipKeys[i].key)
                       .value_or(kSkinToolTipKeys[i].defaultText);
    return texts;
}

}  // namespace qvr
