#pragma once
// The front-end settings record: folders, the emulator executable, snapshot type, slideshow
// delay, list options, window states and the current skin; with the colours and the general
// emulator options it is everything qvr.cfg holds.
#include <cstdint>
#include <string>

#include "model/colour_scheme.h"
#include "model/game_options.h"

namespace qvr {

enum class SnapImageType : uint8_t { bmp = 0, png = 1, pcx = 2, jpg = 3 };
enum class NameDisplay : uint8_t { zipName = 0, internalName = 1 };

inline constexpr size_t kMaxPathLength = 260;     // characters of a path text
inline constexpr size_t kMaxSkinNameLength = 50;  // characters of skinName

struct FrontendSettings {
    int32_t selectedIndex = 0;
    SnapImageType snapImageType = SnapImageType::bmp;
    uint8_t flipState = 0;  // 1 normal, 2 flipped
    uint8_t controlPanelShown = 0;
    uint8_t slideshowDelay = 0;  // seconds, 1..30
    NameDisplay nameDisplay = NameDisplay::zipName;
    uint8_t scanAppendPrompt = 0;
    uint8_t showJapanese = 0;
    uint8_t showNonJapanese = 0;
    std::string skinName;
    std::string romPath;
    std::string extraSwitches;
    std::string snapshotPath;
    std::string emulatorExe;
    std::string saveDirectory;
    std::string skinsDirectory;
    std::string skinFile;

    bool operator==(const FrontendSettings&) const = default;
};

// Everything qvr.cfg holds.
struct SettingsFileContents {
    FrontendSettings settings;
    ColourScheme colourScheme;
    GameOptions defaultOptions;
};

}  // namespace qvr
