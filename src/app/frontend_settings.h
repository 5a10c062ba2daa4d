#pragma once
// The front-end settings record and its file, qvr.cfg. The file also carries the window
// colours and the general emulator options, so loading and writing take all three.
#include <cstdint>
#include <string>
#include <vector>

#include "app/colour_scheme.h"
#include "emulator/game_options.h"

namespace qvr {

class MessageSink;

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

// Reads qvr.cfg at `path`. False when it cannot be opened; a file that ends early leaves every
// later field zero. A stored text longer than its field keeps the field's first characters
// (260 for paths, 50 for the skin name) and the rest of the file is read in its place.
bool loadSettings(const std::string& path, SettingsFileContents& out);

// The first-run values; `programFolder` is the working folder at start-up.
void applyFirstRunDefaults(const std::string& programFolder, SettingsFileContents& out);

// The exact bytes of qvr.cfg for the contents (selectedIndex below 0 is written as 0).
std::vector<uint8_t> encodeSettings(const SettingsFileContents& contents);

// Writes qvr.cfg at `path` with `selectedIndex` taken from the game list (-1: none selected;
// stored as 0, in the record too). Up to 10 attempts 10 ms apart; then the message
// "Error - Could not write FE Cfg file!" and false. A read-only file is replaced.
bool writeSettings(const std::string& path, SettingsFileContents& contents, int selectedIndex,
                   MessageSink& messages);

}  // namespace qvr
