/*
 * Tests the rules that adjust the emulator options dialogs: which controls are enabled or
 * disabled, hidden, or given new text. settingsRefreshChanges depends on the current options and
 * the build, settingsOpeningChanges on the build and the options mode, and guiHiddenControls on
 * the build alone. Each returns a ControlChanges with enabled, texts, hidden and an optional
 * scanline list. The state and text helpers reduce it to one character or string per control, so
 * whole rows compare at once. It also checks how the byte blocks split GameOptions between the two
 * dialogs, and how device values map to list positions.
 */
#include "emulator/emulator_dialog_rules.h"

#include <gtest/gtest.h>

#include "emulator/emulator_dialog_ids.h"

namespace qvr {
namespace {

using namespace emu_cfg_ids;

GameOptions withVideoMode(uint8_t mode, uint8_t filterEngine = 0) {
    GameOptions options;
    options.videoMode = mode;
    options.filterEngine = filterEngine;
    // Sound is switched on so that the video rows are read with the sound controls enabled.
    options.sound = 1;
    return options;
}

// The state a rule gives a control: 'E' enabled, 'D' disabled, '-' not named.
char state(const ControlChanges& changes, int id) {
    auto found = changes.enabled.find(id);
    if (found == changes.enabled.end()) return '-';
    return found->second ? 'E' : 'D';
}

// "(kept)" starts with '(', which the table's text columns use to mean that no new text is set.
std::string text(const ControlChanges& changes, int id) {
    auto found = changes.texts.find(id);
    return found == changes.texts.end() ? "(kept)" : std::string(found->second);
}

// One row of the video table: mode and build, the ten expected states in the order of ids in
// VideoModeTable, the two expected texts, and how many scanline entries the list is cut to.
struct VideoRow {
    uint8_t mode;
    EmulatorBuild build;
    const char* states;  // 1067 1079 1077 1107 1100 1101 1103 1106 1070 1097
    const char* interpolationText;
    const char* noImageScaleText;
    size_t scanlineEntries;  // 0: the list keeps its entries
};

constexpr auto kDos = EmulatorBuild::dos;
constexpr auto kWin = EmulatorBuild::windows;

// Traced row 13: interpolation through triple buffer are enabled, the three engines and hi-res
// mode 7 are disabled, and the scanline controls are enabled. Interpolation reads "Enable EAGLE",
// and the scanline list is cut to "None" and "Full".
const VideoRow kVideoRows[] = {
    {0, kDos, "DDDDDDDDDD", "(kept)", "(kept)", 0},
    {2, kDos, "DDDDDDDDEE", "(kept)", "(kept)", 2},
    {6, kDos, "DEDDDDDDEE", "(kept)", "No image scale", 2},
    {7, kDos, "DDEEDDDDDD", "(kept)", "(kept)", 0},
    {8, kDos, "DDEEDDDDDD", "(kept)", "(kept)", 0},
    {12, kDos, "DDDDDDDDDD", "(kept)", "(kept)", 0},
    {13, kDos, "EEEEDDDDEE", "Enable EAGLE", "No image scale and centre", 2},
    {14, kDos, "EEEEEEEEEE", "Interpolation", "No image scale and centre", 4},
    // The Windows build's positions get the same rules: 14 is "800x600 DR FULL".
    {14, kWin, "EEEEEEEEEE", "Interpolation", "No image scale and centre", 4},
    {6, kWin, "DEDDDDDDEE", "(kept)", "No image scale", 2},
    {32, kWin, "DDDDDDDDDD", "(kept)", "(kept)", 0},
};

TEST(SettingsRefreshRules, VideoModeTable) {
    const int ids[] = {kInterpolation, kNoImageScale,     kScaleToFitScreen, kTripleBuffer,
                       kTwoXSaiEngine, kSuperEagleEngine, kSuper2XSaiEngine, kHiResMode7,
                       kScanlines,     kScanlinesLabel};
    for (const VideoRow& row : kVideoRows) {
        SCOPED_TRACE(int(row.mode));
        const ControlChanges changes = settingsRefreshChanges(withVideoMode(row.mode), row.build);
        std::string states;
        for (int id : ids) states += state(changes, id);
        EXPECT_EQ(states, row.states);
        EXPECT_EQ(text(changes, kInterpolation), row.interpolationText);
        EXPECT_EQ(text(changes, kNoImageScale), row.noImageScaleText);
        // Nothing else ever changes its text on a refresh.
        EXPECT_EQ(changes.texts.size(),
                  size_t(row.interpolationText[0] != '(') + size_t(row.noImageScaleText[0] != '('));
        EXPECT_EQ(changes.scanlineEntries.has_value(), row.scanlineEntries > 0);
        if (changes.scanlineEntries) {
            const std::vector<std::string_view> all = {"None", "Full", "25%", "50%"};
            // The expected list is always a prefix of the four entries, of the length given in the
            // row.
            EXPECT_EQ(*changes.scanlineEntries,
                      std::vector<std::string_view>(all.begin(),
                                                    all.begin() + long(row.scanlineEntries)));
        }
    }
}

TEST(SettingsRefreshRules, AFilterEngineInModeFourteenTakesScanlinesTripleBufferAndInterpolation) {
    // 200 shows that any non-zero engine value counts, not just the first few.
    for (int engine : {1, 2, 3, 200}) {
        const ControlChanges changes =
            settingsRefreshChanges(withVideoMode(14, uint8_t(engine)), kDos);
        for (int id : {kScanlines, kScanlinesLabel, kTripleBuffer, kInterpolation})
            EXPECT_EQ(state(changes, id), 'D') << id;
        // The engines themselves stay available, so the user can turn the engine off again.
        EXPECT_EQ(state(changes, kSuperEagleEngine), 'E');
        EXPECT_EQ(state(changes, kNoImageScale), 'E');
    }
    // In mode 13 an engine value changes nothing.
    const ControlChanges mode13 = settingsRefreshChanges(withVideoMode(13, 2), kDos);
    EXPECT_EQ(state(mode13, kScanlines), 'E');
    EXPECT_EQ(state(mode13, kTripleBuffer), 'E');
}

TEST(SettingsRefreshRules, SoundOffTakesEverySoundControlAndOnlyTheDosBuildRaisesPitch) {
    const int soundControls[] = {1049, 1071, 1072, 1058, 1059, 1065, 1091, 1074,
                                 1086, 1090, 1044, 1076, 1089, 1098, 1162, 1155,
                                 1099, 1157, 1163, 1158, 1159, 1160, 1166, 1165};
    for (EmulatorBuild build : {kDos, kWin}) {
        GameOptions options;
        options.sound = 0;
        ControlChanges off = settingsRefreshChanges(options, build);
        options.sound = 1;
        ControlChanges on = settingsRefreshChanges(options, build);
        for (int id : soundControls) {
            EXPECT_EQ(state(off, id), 'D') << id;
            // With sound on, each listed control is enabled except kRaisePitchLevel on the Windows
            // build, which stays disabled.
            const char expected = id == kRaisePitchLevel && build == kWin ? 'D' : 'E';
            EXPECT_EQ(state(on, id), expected) << id;
        }
        // The switch itself stays available.
        EXPECT_EQ(state(off, kSound), '-');
    }
}

TEST(SettingsRefreshRules, AutoFrameskipOnlyWithoutFrameskip) {
    GameOptions options;
    // Any non-zero frameskip, up to 255, disables auto frameskip.
    for (int frameskip : {0, 1, 9, 255}) {
        options.frameskip = uint8_t(frameskip);
        EXPECT_EQ(state(settingsRefreshChanges(options, kDos), kAutoFrameskip),
                  frameskip == 0 ? 'E' : 'D');
    }
}

TEST(SettingsOpeningRules, ByBuildAndMode) {
    // Opening the DOS build's per-game dialog disables two controls and changes no text.
    const ControlChanges dos = settingsOpeningChanges(kDos, OptionsMode::thisGame);
    EXPECT_EQ(dos.enabled,
              (std::map<int, bool>{{kDisableScreensaver, false}, {kAlternateTimer, false}}));
    EXPECT_TRUE(dos.texts.empty());
    EXPECT_TRUE(dos.hidden.empty());

    const ControlChanges win = settingsOpeningChanges(kWin, OptionsMode::thisGame);
    // The Windows build disables raise pitch and the three gamma controls, and retitles
    // kSidewinderFix.
    EXPECT_EQ(win.enabled, (std::map<int, bool>{{kRaisePitchLevel, false},
                                                {kGamma, false},
                                                {kGammaLabel, false},
                                                {kGammaValue, false}}));
    EXPECT_EQ(text(win, kSidewinderFix), "High priority mode");

    // In general mode both builds hide the same per-game ROM controls and the reset button.
    for (EmulatorBuild build : {kDos, kWin})
        EXPECT_EQ(settingsOpeningChanges(build, OptionsMode::general).hidden,
                  (std::set<int>{kForceHiRom, kForceLoRom, kForceNtscTiming, kForcePalTiming,
                                 kUninterleaveRom, kResetToDefault}));
}

TEST(GuiOptionsRules, HiddenByBuild) {
    using namespace emu_gui_ids;
    // Each build hides the other build's controls, so the two sets have no member in common.
    EXPECT_EQ(guiHiddenControls(kDos),
              (std::set<int>{kAlwaysOnTop, kAllowMultipleInstances, kSaveMainWindowPosition,
                             kTrapMouseCursor, kWheelMouse, kMainWindowGroup}));
    EXPECT_EQ(guiHiddenControls(kWin),
              (std::set<int>{kFilenameGroup, kNormal83, kSnesHeaderName, kWin95LongFilename}));
}

TEST(OptionBlocks, SplitTheRecordBetweenTheTwoDialogs) {
    // Setting one byte at a time shows the split: offsets 0 to 0x3D belong only to the settings
    // block, 0x3E and above only to the GUI block.
    for (size_t offset = 0; offset < sizeof(GameOptions); ++offset) {
        GameOptions a, b;
        optionBytes(b)[offset] = 1;
        EXPECT_EQ(blockDiffers(a, b, kSettingsBlock), offset <= 0x3D) << offset;
        EXPECT_EQ(blockDiffers(a, b, kGuiBlock), offset >= 0x3E) << offset;
    }
    GameOptions to, from;
    std::fill(optionBytes(from), optionBytes(from) + sizeof(GameOptions), uint8_t(7));
    // copyBlock copies only the GUI block: byte 0x3D keeps its 0, while 0x3E and 0x4E take the 7
    // from the source.
    copyBlock(to, from, kGuiBlock);
    EXPECT_EQ(optionBytes(to)[0x3D], 0);
    EXPECT_EQ(optionBytes(to)[0x3E], 7);
    EXPECT_EQ(optionBytes(to)[0x4E], 7);
}

TEST(DeviceList, ValuesFromSevenOnShowUseCfg) {
    // Values 0 to 6 map to the same position, and every value from 7 up to 255 lands on position
    // 7.
    EXPECT_EQ(deviceListPosition(0), 0);
    EXPECT_EQ(deviceListPosition(6), 6);
    EXPECT_EQ(deviceListPosition(7), 7);
    EXPECT_EQ(deviceListPosition(9), 7);
    EXPECT_EQ(deviceListPosition(255), 7);
}

}  // namespace
}  // namespace qvr
