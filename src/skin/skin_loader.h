#pragma once
// What the skin in the work folder gives the main window: its tooltip texts, its pictures and
// its colours. The window applies them in its own order; reading them touches nothing of it.
#include <optional>
#include <string>

#include "imaging/picture_format.h"
#include "model/colour_scheme.h"
#include "model/frontend_settings.h"
#include "skin/skin_pictures.h"
#include "skin/skin_tooltips.h"

namespace qvr {

// A description longer than this is no skin description.
inline constexpr uint64_t kMaxSkinDatSize = uint64_t(1) << 20;

struct LoadedSkin {
    SkinToolTips toolTips;
    SkinPictures pictures;
    bool coloursFileFound = false;
    std::optional<ColourScheme> colours;  // colours.dat, when it holds a scheme
};

// The skin whose files lie in `workFolder`; nullopt when there is no skin.dat (in any case) or it
// cannot be read.
std::optional<LoadedSkin> loadSkin(const std::string& workFolder, PictureFormat snapImageType);

// The package the settings name: `skinFile` in `skinsDirectory`, matched without regard to case.
std::string skinPackagePath(const FrontendSettings& settings);

// The settings' snapshot image type as a picture format (they are numbered alike).
PictureFormat snapshotFormat(const FrontendSettings& settings);

}  // namespace qvr
