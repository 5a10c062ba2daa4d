#pragma once
// The 23 pictures of a skin, looked for in the skin work folder under their names followed by a
// dot and any extension, without regard to case: the background, an up and a down picture for
// each of the ten control-panel buttons, the logo and the no-snapshot picture.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "imaging/picture.h"
#include "imaging/picture_format.h"

namespace qvr {

// In the order the pictures are loaded.
enum class SkinPictureId : size_t {
    main,
    zcfgGenUp,
    zcfgGenDown,
    zcfgGameUp,
    zcfgGameDown,
    feCfgUp,
    feCfgDown,
    scanUp,
    scanDown,
    coloursUp,
    coloursDown,
    skinsUp,
    skinsDown,
    compressUp,
    compressDown,
    romReportUp,
    romReportDown,
    randomUp,
    randomDown,
    flipUp,
    flipDown,
    logo,
    nosnap,
};

inline constexpr size_t kSkinPictureCount = 23;

inline constexpr std::array<const char*, kSkinPictureCount> kSkinPictureNames = {
    "main",        "zcfg_gen_up", "zcfg_gen_down", "zcfg_game_up",  "zcfg_game_down",  "fe_cfg_up",
    "fe_cfg_down", "scan_up",     "scan_down",     "colours_up",    "colours_down",    "skins_up",
    "skins_down",  "compress_up", "compress_down", "rom_report_up", "rom_report_down", "random_up",
    "random_down", "flip_up",     "flip_down",     "logo",          "nosnap"};

// The skin's buttons in picture order: ZSnes Cfg (General), ZSnes Cfg (This Game), Frontend Cfg,
// Scan, Colours, Skins, Compress, ROM report, "?", "<-->".
inline constexpr size_t kSkinButtonCount = 10;
inline constexpr SkinPictureId upPictureOf(size_t button) { return SkinPictureId(1 + 2 * button); }
inline constexpr SkinPictureId downPictureOf(size_t button) {
    return SkinPictureId(2 + 2 * button);
}

struct SkinPicture {
    bool fileFound = false;          // a file of the picture's name is there
    std::optional<Picture> picture;  // and this is what it decoded to
};

struct SkinPictures {
    std::array<SkinPicture, kSkinPictureCount> entries;

    SkinPicture& operator[](SkinPictureId id) { return entries[size_t(id)]; }
    const SkinPicture& operator[](SkinPictureId id) const { return entries[size_t(id)]; }
};

// The first file in `folder` named `name` followed by a dot and any extension, loaded as the
// picture its extension names (a name without a known extension: `snapImageType`).
SkinPicture loadSkinPicture(const std::string& folder, const std::string& name,
                            PictureFormat snapImageType);

// All 23, in their order.
SkinPictures loadSkinPictures(const std::string& folder, PictureFormat snapImageType);

}  // namespace qvr
