#pragma once
// The availability rules of the two emulator settings dialogs, as pure functions of the record,
// the emulator build and the mode, so that they are seen and tested without widgets. The dialogs
// apply what these return; a control a result does not name is left as it is, which is how a
// text changed for one video mode stays until another mode changes it.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "model/emulator_build.h"
#include "model/game_options.h"

namespace qvr {

// General edits defaultOptions; This Game edits the selected game's options.
enum class OptionsMode { general, thisGame };

// The bytes of the record that one dialog edits (and resets, and compares for its reset button).
struct OptionBlock {
    size_t first;
    size_t count;
};
inline constexpr OptionBlock kSettingsBlock{0x00, 0x3E};  // dialog 135
inline constexpr OptionBlock kGuiBlock{0x3E, 0x11};       // dialog 140

bool blockDiffers(const GameOptions& a, const GameOptions& b, OptionBlock block);
void copyBlock(GameOptions& to, const GameOptions& from, OptionBlock block);

struct ControlChanges {
    std::map<int, bool> enabled;
    std::map<int, std::string_view> texts;
    std::set<int> hidden;
    // The scanline list's new entries; nothing when the list keeps the ones it has.
    std::optional<std::vector<std::string_view>> scanlineEntries;
};

// Settings dialog, before it is shown: the build's disabled controls and texts, and in General
// mode the per-game check boxes and the reset button hidden.
ControlChanges settingsOpeningChanges(EmulatorBuild build, OptionsMode mode);

// Settings dialog, whenever its controls are set from the record: scanlines, sound, auto
// frameskip, the video-mode table and the filter rule of mode 14, in that order (a later rule
// overrides an earlier one for the same control).
ControlChanges settingsRefreshChanges(const GameOptions& options, EmulatorBuild build);

// GUI options dialog: the controls that the build's emulator does not have.
std::set<int> guiHiddenControls(EmulatorBuild build);

// The entry a device list shows for a stored value: 7 and above are all "Use Cfg".
int deviceListPosition(uint8_t device);

}  // namespace qvr
