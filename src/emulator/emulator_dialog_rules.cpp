#include "emulator/emulator_dialog_rules.h"

#include <algorithm>
#include <cstring>

#include "emulator/emulator_dialog_ids.h"
#include "emulator/option_lists.h"

namespace qvr {
namespace {

using namespace emu_cfg_ids;

// Everything that only means something while sound is emulated.
constexpr int kSoundControls[] = {kDisableSoundDsp,
                                  kForce8BitSound,
                                  kDisableEcho,
                                  kStereo,
                                  kReverseStereo,
                                  kSampleRate,
                                  kSampleRateLabel,
                                  kVolume,
                                  kVolumeValue,
                                  kVolumeLabel,
                                  kDisableSpc700Speedhack,
                                  kRaisePitchLevel,
                                  kSurroundSound,
                                  kSoundBuffering,
                                  kInterpolationGroup,
                                  kGaussian,
                                  kCubicSpline,
                                  kEightPoint,
                                  kLowPassFilterGroup,
                                  kSimpleFilter,
                                  kDynamicFilter,
                                  kHiQualityFilter,
                                  kDisableSpcEmulation,
                                  kDisableNoiseSimulation};

constexpr int kFilterControls[] = {kTwoXSaiEngine, kSuperEagleEngine, kSuper2XSaiEngine,
                                   kHiResMode7};

// One row of the video-mode table: what each mode offers. A null text leaves the control's
// text as the last mode that set one left it.
struct VideoModeRule {
    bool interpolation;
    const char* interpolationText;
    bool noImageScale;
    const char* noImageScaleText;
    bool scaleToFitScreen;
    bool tripleBuffer;
    bool filters;
};

// The rules key on the list position for both builds: the Windows build's position 14
// ("800x600 DR FULL") gets the rules of the DOS build's 640x480x16B VESA2 mode.
VideoModeRule videoModeRule(uint8_t mode) {
    switch (mode) {
        case 6:
            return {false, nullptr, true, "No image scale", false, false, false};
        case 7:
        case 8:
            return {false, nullptr, false, nullptr, true, true, false};
        case 13:
            return {true, "Enable EAGLE", true, "No image scale and centre", true, true, false};
        case 14:
            return {true, "Interpolation", true, "No image scale and centre", true, true, true};
        default:
            return {false, nullptr, false, nullptr, false, false, false};
    }
}

bool hasScanlineChoice(uint8_t mode) { return mode == 2 || mode == 6 || mode == 13 || mode == 14; }

}  // namespace

bool blockDiffers(const GameOptions& a, const GameOptions& b, OptionBlock block) {
    return std::memcmp(optionBytes(a) + block.first, optionBytes(b) + block.first, block.count) !=
           0;
}

void copyBlock(GameOptions& to, const GameOptions& from, OptionBlock block) {
    std::memcpy(optionBytes(to) + block.first, optionBytes(from) + block.first, block.count);
}

ControlChanges settingsOpeningChanges(EmulatorBuild build, OptionsMode mode) {
    ControlChanges changes;
    if (build == EmulatorBuild::dos) {
        changes.enabled[kDisableScreensaver] = false;
        changes.enabled[kAlternateTimer] = false;
    } else {
        changes.texts[kSidewinderFix] = "High priority mode";  // still sidewinderFix
        for (int id : {kRaisePitchLevel, kGamma, kGammaLabel, kGammaValue})
            changes.enabled[id] = false;
    }
    if (mode == OptionsMode::general)
        changes.hidden = {kForceHiRom,     kForceLoRom,      kForceNtscTiming,
                          kForcePalTiming, kUninterleaveRom, kResetToDefault};
    return changes;
}

ControlChanges settingsRefreshChanges(const GameOptions& options, EmulatorBuild build) {
    ControlChanges changes;
    auto set = [&changes](std::initializer_list<int> ids, bool enabled) {
        for (int id : ids) changes.enabled[id] = enabled;
    };

    const uint8_t mode = options.videoMode;
    const bool scanlineChoice = hasScanlineChoice(mode);
    if (scanlineChoice)
        changes.scanlineEntries.emplace(kScanlineNames.begin(),
                                        kScanlineNames.begin() + (mode == 14 ? 4 : 2));
    set({kScanlines, kScanlinesLabel}, scanlineChoice);

    const bool sound = options.sound != 0;
    for (int id : kSoundControls) changes.enabled[id] = sound;
    // The Windows build has no pitch raising: its box stays disabled from the opening on.
    if (build == EmulatorBuild::windows) changes.enabled[kRaisePitchLevel] = false;

    // The frameskip slider enables the box at position 0 as it is drawn; the refresh disables it
    // for any other frameskip.
    changes.enabled[kAutoFrameskip] = options.frameskip == 0;

    const VideoModeRule rule = videoModeRule(mode);
    changes.enabled[kInterpolation] = rule.interpolation;
    if (rule.interpolationText) changes.texts[kInterpolation] = rule.interpolationText;
    changes.enabled[kNoImageScale] = rule.noImageScale;
    if (rule.noImageScaleText) changes.texts[kNoImageScale] = rule.noImageScaleText;
    changes.enabled[kScaleToFitScreen] = rule.scaleToFitScreen;
    changes.enabled[kTripleBuffer] = rule.tripleBuffer;
    for (int id : kFilterControls) changes.enabled[id] = rule.filters;

    // A filter engine in mode 14 draws its own lines and buffers.
    if (mode == 14 && options.filterEngine != 0)
        set({kScanlines, kScanlinesLabel, kTripleBuffer, kInterpolation}, false);
    return changes;
}

std::set<int> guiHiddenControls(EmulatorBuild build) {
    using namespace emu_gui_ids;
    if (build == EmulatorBuild::dos)
        return {kAlwaysOnTop, kAllowMultipleInstances, kSaveMainWindowPosition, kTrapMouseCursor,
                kWheelMouse,  kMainWindowGroup};
    return {kFilenameGroup, kNormal83, kSnesHeaderName, kWin95LongFilename};
}

int deviceListPosition(uint8_t device) { return std::min<int>(device, kUseCfgDevice); }

}  // namespace qvr
