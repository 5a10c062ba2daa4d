#pragma once
// The tooltip texts a skin may give the ten control-panel buttons and the check box that shows
// the panel, and the texts they have otherwise.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

struct SkinToolTipKey {
    const char* key;          // SKIN.DAT key
    const char* defaultText;  // the control's tooltip when the skin gives none
};

inline constexpr size_t kSkinToolTipCount = 11;

// In this order: ZSnes Cfg (General), ZSnes Cfg (This Game), Frontend Cfg, Scan, Colours, Skins,
// Compress, "?", "<-->", ROM report, and the check box that shows the control panel.
inline constexpr std::array<SkinToolTipKey, kSkinToolTipCount> kSkinToolTipKeys = {{
    {"GENERAL", "Configure the general ZSnes settings"},
    {"THISGAME", "Configure the ZSnes settings for this game"},
    {"FECFG", "Configure the frontend settings"},
    {"SCAN", "Scan the configured rom path for games"},
    {"COLOURS", "Configure the frontend colour scheme"},
    {"SKINS", "Select the frontend skin to use"},
    {"COMPRESS", "Compress all roms and save data"},
    {"RANDOM", "Launch a random game"},
    {"SWAP", "Flip the dialog from left to right"},
    {"REPORT", "Create a full rom report"},
    {"SHOWCTRL", "Show the control panel"},
}};

using SkinToolTips = std::array<std::string, kSkinToolTipCount>;

// The default texts.
SkinToolTips defaultToolTips();
// For each key in the order above, the first well-formed entry of SKIN.DAT, else the default.
SkinToolTips skinToolTips(std::string_view skinDat);

}  // namespace qvr
