/*
 * Loads an unpacked skin from the work folder. SKIN.DAT, found in any case, must be readable, or
 * there is no skin. Its text, the 23 pictures and the optional colours file are then gathered into
 * one LoadedSkin. Two helpers turn the settings into a package path and a picture format.
 */
#include "skin/skin_loader.h"

#include "platform/file_system.h"
#include "skin/colours_file.h"
#include "skin/skin_dat.h"

namespace qvr {

std::optional<LoadedSkin> loadSkin(const std::string& workFolder, PictureFormat snapImageType) {
    const std::optional<std::string> skinDatPath = platform::resolveName(workFolder, kSkinDatName);
    if (!skinDatPath) return std::nullopt;
    const auto skinDat = platform::readWholeFile(*skinDatPath, kMaxSkinDatSize);
    if (!skinDat) return std::nullopt;

    LoadedSkin skin;
    skin.toolTips = skinToolTips(
        std::string_view(reinterpret_cast<const char*>(skinDat->data()), skinDat->size()));
    skin.pictures = loadSkinPictures(workFolder, snapImageType);
    if (const auto coloursPath = platform::resolveName(workFolder, kColoursFileName)) {
        // The flag is set apart from colours, so a colours file that holds no scheme can be told
        // from a missing one.
        skin.coloursFileFound = true;
        skin.colours = readColoursFile(*coloursPath);
    }
    return skin;
}

std::string skinPackagePath(const FrontendSettings& settings) {
    return platform::resolveName(settings.skinsDirectory, settings.skinFile)
        .value_or(platform::joinPath(settings.skinsDirectory, settings.skinFile));
}

PictureFormat snapshotFormat(const FrontendSettings& settings) {
    return PictureFormat(uint8_t(settings.snapImageType));
}

}  // namespace qvr
