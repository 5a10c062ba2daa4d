/*
 * Tests the emulator configuration dialog, CEmuCfgDlg, in its per-game and General modes for the
 * DOS and Windows builds. Each test builds a dialog from an openRecord record through thisGame or
 * general, then clicks, picks or slides controls found by identifier. It checks the outcome on
 * three levels: the record's raw bytes through optionBytes and differences, each widget's enabled,
 * ticked and shown state, and whether the reset button is visible. The kBoxes and kSliders tables
 * tie each control to one byte offset, so a control that writes any other byte shows up as an
 * extra differing offset.
 */
#include "ui/emu_cfg_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "emulator/emulator_dialog_ids.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace emu_cfg_ids;
// Short names for the two builds. Several controls are enabled in only one of them, and one box
// has different text on Windows.
constexpr auto kDos = EmulatorBuild::dos;
constexpr auto kWin = EmulatorBuild::windows;

// A record on which every control of the dialog is available: sound on, video mode 14, no
// frameskip, no filter engine, every slider inside its range.
GameOptions openRecord() {
    GameOptions options;
    options.sound = 1;
    // Video mode 14 is the mode whose filter list has the four lines None, Full, 25% and 50%. The
    // mode tests switch from it to 13, 7 and 6.
    options.videoMode = 14;
    // 100 lies inside the 50 to 150 slider range. A 0 here would be pulled up to 50 and would show
    // the reset button, as FieldsOutsideTheirControlsRange checks.
    options.executePercent = 100;
    options.volume = 80;
    return options;
}

// Builds a per-game dialog. The game name ends up in the title, and a working record that differs
// from the defaults record gives the reset button something to restore.
std::unique_ptr<CEmuCfgDlg> thisGame(EmulatorBuild build, const GameOptions& working,
                                     const GameOptions& defaults) {
    return std::make_unique<CEmuCfgDlg>(build, "Aqua Quest.smc", working, defaults);
}
// Builds a General dialog: no game name, and the same record serves as both working and defaults.
// This mode hides the per-game boxes and the reset button.
std::unique_ptr<CEmuCfgDlg> general(EmulatorBuild build, const GameOptions& options) {
    return std::make_unique<CEmuCfgDlg>(build, std::nullopt, options, options);
}

// A function that returns a value cannot use ASSERT in gtest. A missing control is therefore only
// reported with its id, and the null pointer is still returned.
template <class Widget = QWidget>
Widget* at(const CEmuCfgDlg& dialog, int id) {
    Widget* widget = findControl<Widget>(&dialog, id);
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}
void click(const CEmuCfgDlg& dialog, int id) { at<QAbstractButton>(dialog, id)->click(); }
bool ticked(const CEmuCfgDlg& dialog, int id) { return at<QCheckBox>(dialog, id)->isChecked(); }
bool enabled(const CEmuCfgDlg& dialog, int id) { return at(dialog, id)->isEnabled(); }
// Uses isHidden rather than isVisible, so the check works whether or not the dialog has been
// shown.
bool resetShown(const CEmuCfgDlg& dialog) { return !at(dialog, kResetToDefault)->isHidden(); }
// setCurrentIndex does not emit activated, because Qt emits that signal only for a user's choice.
// Emitting it by hand stands in for a user pick, so the dialog stores the entry.
void choose(const CEmuCfgDlg& dialog, int listId, int entry) {
    auto* list = at<QComboBox>(dialog, listId);
    list->setCurrentIndex(entry);
    Q_EMIT list->activated(entry);
}
// Offsets are byte positions in the record's stored layout, as exposed by optionBytes.
uint8_t byteAt(const GameOptions& options, size_t offset) { return optionBytes(options)[offset]; }

// The offsets at which two records differ.
std::vector<size_t> differences(const GameOptions& a, const GameOptions& b) {
    std::vector<size_t> offsets;
    // Every byte of the record is compared, so a control that writes any field besides its own
    // adds an extra offset to the result.
    for (size_t i = 0; i < sizeof(GameOptions); ++i)
        if (byteAt(a, i) != byteAt(b, i)) offsets.push_back(i);
    return offsets;
}

// Every box of the dialog with its text and the field it edits; a box of a group of three stores
// `value`. Written from the record's description, independently of the dialog's own table.
struct BoxCase {
    int id;
    const char* text;
    size_t offset;
    uint8_t value;
};
// The three boxes at each of 0x34, 0x39 and 0x3A share one field and differ only in the value they
// store.
const BoxCase kBoxes[] = {
    {1095, "Disable colour 0 mod", 0x00, 1},
    {1044, "Disable SPC700 speedhack", 0x01, 1},
    {1045, "Off by 1 line fix", 0x02, 1},
    {1049, "Disable sound DSP emulation", 0x03, 1},
    {1051, "Enable MMX copy", 0x04, 1},
    {1052, "Force NTSC timing", 0x05, 1},
    {1053, "Force PAL timing", 0x06, 1},
    {1054, "Start with debugger", 0x07, 1},
    {1057, "Enable sound emulation", 0x08, 1},
    {1058, "Enable stereo", 0x09, 1},
    {1059, "Reverse stereo", 0x0A, 1},
    {1066, "New graphics engine", 0x0B, 1},
    {1067, "Interpolation", 0x0C, 1},
    {1068, "Enable VSync", 0x0D, 1},
    {1069, "Skip enter", 0x0E, 1},
    {1071, "Force 8bit sound", 0x0F, 1},
    {1072, "Disable echo", 0x10, 1},
    {1073, "Don't save", 0x11, 1},
    {1077, "Scale to fit screen", 0x12, 1},
    {1078, "Remove background colour", 0x13, 1},
    {1079, "No image scale and centre", 0x14, 1},
    {1080, "Force HiROM", 0x15, 1},
    {1081, "Force LoROM", 0x16, 1},
    {1083, "Disable mouse", 0x17, 1},
    {1082, "Uninterleave ROM image", 0x18, 1},
    {1093, "Auto frameskip", 0x1B, 1},
    {1096, "Use PL3/4 as PL1/2", 0x23, 1},
    {1153, "Disable screensaver", 0x24, 1},
    {1154, "Use alternate timer", 0x25, 1},
    {1118, "FPS at start", 0x27, 1},
    {1111, "Sidewinder fix", 0x28, 1},
    {1117, "Toggled fast forward", 0x29, 1},
    {1110, "SRAM check and save", 0x2A, 1},
    {1108, "Start at latest save", 0x2B, 1},
    {1109, "Auto load/save state", 0x2C, 1},
    {1116, "Don't save current path", 0x2D, 1},
    {1114, "Use 30Hz for turbo", 0x2E, 1},
    {1115, "Enable game clock", 0x2F, 1},
    {1113, "Auto-load cheat files", 0x30, 1},
    {1177, "MMX support", 0x31, 1},
    {1107, "Triple buffer", 0x32, 1},
    {1106, "Hi-Res Mode7", 0x33, 1},
    {1100, "2XSAI Engine", 0x34, 1},
    {1101, "Super Eagle Engine", 0x34, 2},
    {1103, "Super 2XSAI Engine", 0x34, 3},
    {1104, "Old Gfx mode 2", 0x35, 1},
    {1146, "Greyscale mode", 0x36, 1},
    {1076, "Raise pitch level", 0x37, 1},
    {1089, "Surround sound", 0x38, 1},
    {1155, "Gaussian", 0x39, 1},
    {1099, "Cubic spline", 0x39, 2},
    {1157, "8-Point", 0x39, 3},
    {1158, "Simple", 0x3A, 1},
    {1159, "Dynamic", 0x3A, 2},
    {1160, "Hi-quality", 0x3A, 3},
    {1098, "Sound buffering", 0x3B, 1},
    {1165, "Disable noise simulation", 0x3C, 1},
    {1166, "Disable SPC emulation", 0x3D, 1},
};

TEST(EmuCfgDlg, EveryBoxStoresExactlyItsField) {
    std::set<int> clicked;
    for (EmulatorBuild build : {kDos, kWin}) {
        for (const BoxCase& box : kBoxes) {
            SCOPED_TRACE(box.text);
            const GameOptions before = openRecord();
            auto dialog = thisGame(build, before, before);
            auto* widget = at<QCheckBox>(*dialog, box.id);
            ASSERT_NE(widget, nullptr);
            // A box that is disabled in this build is skipped here. The count at the end checks
            // that each box was clicked in at least one build.
            if (!widget->isEnabled()) continue;  // the other build has it
            clicked.insert(box.id);
            // The Windows build relabels the Sidewinder fix box, but the box still stores the same
            // byte.
            const QString expectedText =
                build == kWin && box.id == kSidewinderFix ? "High priority mode" : box.text;
            EXPECT_EQ(widget->text(), expectedText);
            // A click toggles the box. If the field already holds this box's value, the click
            // clears it to 0; otherwise it sets it. Example: openRecord sets sound to 1, so
            // clicking Enable sound emulation at 0x08 is expected to leave 0.
            const uint8_t expected = byteAt(before, box.offset) == box.value ? 0 : box.value;
            widget->click();
            // A single differing offset proves the click touched only its own field.
            EXPECT_EQ(differences(before, dialog->workingOptions()),
                      std::vector<size_t>{box.offset});
            EXPECT_EQ(byteAt(dialog->workingOptions(), box.offset), expected);
            EXPECT_EQ(widget->isChecked(), expected != 0);
        }
    }
    // The set counts a box clicked in both builds once, so the total must equal the table's size.
    EXPECT_EQ(clicked.size(), std::size(kBoxes));  // each box is available in one build at least
}

// Each slider with its value label, field offset, range and the suffix appended to the label's
// text.
struct SliderCase {
    int id;
    int valueLabel;
    size_t offset;
    int minimum, maximum;
    const char* suffix;
};
const SliderCase kSliders[] = {
    {1063, 1084, 0x1A, 0, 9, ""},    {1061, 1085, 0x1C, 0, 15, ""},
    {1074, 1086, 0x1D, 0, 100, "%"}, {1062, 1087, 0x1E, 50, 150, "%"},
    {1075, 1088, 0x26, 0, 10, ""},
};

TEST(EmuCfgDlg, EverySliderStoresItsPositionAndShowsIt) {
    for (const SliderCase& slider : kSliders) {
        SCOPED_TRACE(slider.id);
        const GameOptions before = openRecord();
        auto dialog = thisGame(kDos, before, before);
        auto* widget = at<QSlider>(*dialog, slider.id);
        EXPECT_EQ(widget->minimum(), slider.minimum);
        EXPECT_EQ(widget->maximum(), slider.maximum);
        // setValue emits the slider's change signal when the value changes. The store and the
        // label update therefore happen without any user event.
        widget->setValue(slider.maximum);
        EXPECT_EQ(differences(before, dialog->workingOptions()),
                  std::vector<size_t>{slider.offset});
        EXPECT_EQ(byteAt(dialog->workingOptions(), slider.offset), slider.maximum);
        EXPECT_EQ(at<QLabel>(*dialog, slider.valueLabel)->text(),
                  QString::number(slider.maximum) + slider.suffix);
        // Any byte that differs from the defaults record shows the reset button.
        EXPECT_TRUE(resetShown(*dialog));
    }
}

// Page Up crosses every slider's range in at most ten presses, and a small range still moves
// one position at a time.
TEST(EmuCfgDlg, PageUpCrossesEverySliderInAFewPresses) {
    for (const SliderCase& slider : kSliders) {
        SCOPED_TRACE(slider.id);
        GameOptions options = openRecord();
        // The byte is written directly so that each slider starts at its minimum and the presses
        // must cross the whole range.
        optionBytes(options)[slider.offset] = uint8_t(slider.minimum);
        auto dialog = thisGame(kDos, options, options);
        auto* widget = at<QSlider>(*dialog, slider.id);
        int presses = 0;
        // The 200-press cap stops the loop if a slider never reaches its maximum.
        while (widget->value() < slider.maximum && presses < 200) {
            QTest::keyClick(widget, Qt::Key_PageUp);
            ++presses;
        }
        EXPECT_LE(presses, 10);
        // The lower bound, min(range, 5), makes a small range move one position at a time: 0 to 9
        // needs at least 5 presses. For 0 to 100, needing 5 to 10 presses allows a page step from
        // 10 to 24.
        EXPECT_GE(presses, std::min(slider.maximum - slider.minimum, 5));
        EXPECT_EQ(byteAt(dialog->workingOptions(), slider.offset), slider.maximum);
    }
}

struct ListCase {
    int id;
    size_t offset;
    QStringList entries;  // in list order, unsorted
};

TEST(EmuCfgDlg, EveryListStoresTheChosenPosition) {
    const QStringList devices = {"None",    "Keyboard", "Joystick",   "Gamepad",
                                 "4Button", "6Button",  "Sidewinder", "Use Cfg"};
    const ListCase lists[] = {
        {1065, 0x21, {"8000Hz", "11025Hz", "22050Hz", "44100Hz", "16000Hz", "32000Hz", "48000Hz"}},
        {1048, 0x1F, devices},
        {1047, 0x20, devices},
        {1070, 0x22, {"None", "Full", "25%", "50%"}},  // video mode 14
    };
    for (const ListCase& list : lists) {
        SCOPED_TRACE(list.id);
        const GameOptions before = openRecord();
        auto dialog = thisGame(kDos, before, before);
        auto* widget = at<QComboBox>(*dialog, list.id);
        QStringList shown;
        for (int i = 0; i < widget->count(); ++i) shown << widget->itemText(i);
        EXPECT_EQ(shown, list.entries);
        const int last = int(list.entries.size()) - 1;
        choose(*dialog, list.id, last);
        EXPECT_EQ(differences(before, dialog->workingOptions()), std::vector<size_t>{list.offset});
        EXPECT_EQ(byteAt(dialog->workingOptions(), list.offset), last);
    }
}

TEST(EmuCfgDlg, TheVideoModeListByBuildKeepsItsBlanks) {
    // The expected counts include every position of each build's list, so a mode's stored number
    // equals its line index. Mode 14 selects index 14, and picking the last line stores 14 on DOS
    // or 32 on Windows.
    const std::pair<EmulatorBuild, std::array<const char*, 3>> builds[] = {
        {kDos, {"256x224x8B   (MODEQ)", "640x480x16B (VESA1)", "640x480x16B (VESA2)"}},
        {kWin, {"256x224     R    WIN", "800x600     DR FULL", "1280x1024 DS FULL"}},
    };
    for (const auto& [build, texts] : builds) {
        GameOptions options = openRecord();
        auto dialog = thisGame(build, options, options);
        auto* list = at<QComboBox>(*dialog, kVideoMode);
        EXPECT_EQ(list->count(), build == kDos ? 15 : 33);
        EXPECT_EQ(list->itemText(0), texts[0]);
        // Index 6 on DOS and index 14 on Windows are fixed points in the middle of each list.
        EXPECT_EQ(list->itemText(build == kDos ? 6 : 14), texts[1]);
        EXPECT_EQ(list->itemText(list->count() - 1), texts[2]);
        EXPECT_EQ(list->currentIndex(), 14);
        choose(*dialog, kVideoMode, list->count() - 1);
        EXPECT_EQ(dialog->workingOptions().videoMode, list->count() - 1);
    }
}

// The dialog's size, the panels' places and that no two controls share their room.
TEST(EmuCfgDlg, ControlsStandApartInsideTheDialog) {
    const GameOptions options = openRecord();
    auto dialog = thisGame(kDos, options, options);
    // Size and font are checked exactly because each control's pixel geometry below is compared
    // with dialogUnitRect of its table units.
    EXPECT_EQ(dialog->size(), QSize(638, 462));
    EXPECT_EQ(dialog->windowTitle(), "Configuration for - Aqua Quest.smc");
    EXPECT_EQ(dialog->font().pixelSize(), 11);
    struct Placed {
        int id;
        QRect units;
    };
    std::vector<Placed> controls;
    for (const ControlRow<GameOptions>& row : CEmuCfgDlg::controlTable()) {
        // Rows with id 0 and the two group boxes are skipped. The group boxes enclose other
        // controls and would fail the overlap check.
        if (row.id == 0 || row.kind == ControlKind::group) continue;
        EXPECT_EQ(
            at(*dialog, row.id)->geometry(),
            dialogUnitRect(row.units.x(), row.units.y(), row.units.width(), row.units.height()))
            << row.id;
        EXPECT_TRUE(QRect(0, 0, 425, 284).contains(row.units)) << row.id;
        // Each row is checked against all earlier rows, and any overlap is reported with both ids.
        for (const Placed& other : controls)
            EXPECT_FALSE(other.units.intersects(row.units)) << row.id << " " << other.id;
        controls.push_back({row.id, row.units});
    }
    EXPECT_EQ(controls.size(), 83u);  // every control with an identifier but the two groups
}

TEST(EmuCfgDlg, OpeningByBuild) {
    const GameOptions options = openRecord();
    auto dos = thisGame(kDos, options, options);
    EXPECT_FALSE(enabled(*dos, kDisableScreensaver));
    EXPECT_FALSE(enabled(*dos, kAlternateTimer));
    // Raise pitch and gamma are DOS-only; the screensaver and alternate timer boxes are
    // Windows-only.
    EXPECT_TRUE(enabled(*dos, kRaisePitchLevel));
    EXPECT_TRUE(enabled(*dos, kGamma));
    EXPECT_EQ(at<QCheckBox>(*dos, kSidewinderFix)->text(), "Sidewinder fix");

    auto win = thisGame(kWin, options, options);
    for (int id : {kRaisePitchLevel, kGamma, kGammaLabel, kGammaValue})
        EXPECT_FALSE(enabled(*win, id)) << id;
    EXPECT_TRUE(enabled(*win, kDisableScreensaver));
    EXPECT_TRUE(enabled(*win, kAlternateTimer));
    EXPECT_EQ(at<QCheckBox>(*win, kSidewinderFix)->text(), "High priority mode");
    // Sound turned off and on again: raising the pitch stays out of reach.
    click(*win, kSound);
    // Turning sound back on re-enables stereo, but raise pitch stays disabled by build rule.
    click(*win, kSound);
    EXPECT_TRUE(enabled(*win, kStereo));
    EXPECT_FALSE(enabled(*win, kRaisePitchLevel));
}

TEST(EmuCfgDlg, GeneralModeHidesThePerGameBoxesAndMovesTheSaveSlotsIntoTheirRoom) {
    const GameOptions options = openRecord();
    auto game = thisGame(kDos, options, options);
    auto dialog = general(kDos, options);
    EXPECT_EQ(dialog->windowTitle(), "ZSnes Configuration (General)");
    QRect perGameRoom;
    // The union of these five per-game boxes in the per-game dialog is the room that General mode
    // gives to the save slot controls.
    for (int id : {kForceHiRom, kForceLoRom, kForceNtscTiming, kForcePalTiming, kUninterleaveRom}) {
        EXPECT_TRUE(at(*dialog, id)->isHidden()) << id;
        EXPECT_FALSE(at(*game, id)->isHidden()) << id;
        perGameRoom |= at(*game, id)->geometry();
    }
    EXPECT_TRUE(at(*dialog, kResetToDefault)->isHidden());
    for (int id : {kSaveSlotsLabel, kSaveSlots, kSaveSlotsValue}) {
        const QRect moved = at(*dialog, id)->geometry();
        EXPECT_EQ(moved.size(), at(*game, id)->geometry().size()) << id;
        // Only the vertical place changes; size and x stay as in the per-game dialog.
        EXPECT_EQ(moved.x(), at(*game, id)->geometry().x()) << id;
        EXPECT_TRUE(perGameRoom.contains(moved)) << id;
    }
    // No change of a field brings the reset button back in General mode.
    click(*dialog, kSkipEnter);
    EXPECT_TRUE(at(*dialog, kResetToDefault)->isHidden());
}

TEST(EmuCfgDlg, ResetButtonFollowsTheSettingsBytes) {
    GameOptions defaults = openRecord();
    auto dialog = thisGame(kDos, defaults, defaults);
    // Working equals defaults, so the button starts hidden. Ticking and unticking Skip enter shows
    // and then hides it, which shows the button compares bytes rather than tracking any edit.
    EXPECT_FALSE(resetShown(*dialog));
    click(*dialog, kSkipEnter);
    EXPECT_TRUE(resetShown(*dialog));
    click(*dialog, kSkipEnter);
    EXPECT_FALSE(resetShown(*dialog));

    // A difference in the GUI bytes alone shows the button at opening; pressing it changes no
    // control and no byte and hides it.
    GameOptions own = defaults;
    // mouseWrap is byte 0x3E, outside the range that reset copies. Reset therefore leaves the
    // record unchanged yet hides the button.
    own.mouseWrap = 1;
    dialog = thisGame(kDos, own, defaults);
    EXPECT_TRUE(resetShown(*dialog));
    click(*dialog, kResetToDefault);
    EXPECT_FALSE(resetShown(*dialog));
    EXPECT_TRUE(sameOptions(dialog->workingOptions(), own));

    // Reset copies bytes 0x00 to 0x3D only and shows them.
    own = defaults;
    own.skipEnter = 1;
    own.frameskip = 5;
    own.lowPassFilter = 2;
    own.disableSpcEmulation = 1;
    // showAllExtensions also lies past 0x3D, so reset keeps its 1, which is why expected sets it.
    own.showAllExtensions = 1;
    dialog = thisGame(kDos, own, defaults);
    // lowPassFilter 2 ticks the Dynamic box, so the checks after reset show that the controls are
    // refreshed, not just the bytes.
    EXPECT_TRUE(ticked(*dialog, kDynamicFilter));
    click(*dialog, kResetToDefault);
    GameOptions expected = defaults;
    expected.showAllExtensions = 1;
    EXPECT_TRUE(sameOptions(dialog->workingOptions(), expected));
    EXPECT_FALSE(ticked(*dialog, kSkipEnter));
    EXPECT_FALSE(ticked(*dialog, kDynamicFilter));
    EXPECT_EQ(at<QSlider>(*dialog, kFrameskip)->value(), 0);
    // Frameskip back at 0 re-enables Auto frameskip.
    EXPECT_TRUE(enabled(*dialog, kAutoFrameskip));
    EXPECT_FALSE(resetShown(*dialog));
}

TEST(EmuCfgDlg, ModeFourteenWithAnEngineAndTheChangeToThirteen) {
    GameOptions options = openRecord();
    // filterEngine 2 ticks Super Eagle. In mode 14, an engine disables the scanlines, triple
    // buffer and interpolation controls.
    options.filterEngine = 2;
    options.scanlines = 3;
    auto dialog = thisGame(kDos, options, options);
    EXPECT_TRUE(ticked(*dialog, kSuperEagleEngine));
    for (int id : {kScanlines, kScanlinesLabel, kTripleBuffer, kInterpolation})
        EXPECT_FALSE(enabled(*dialog, id)) << id;
    click(*dialog, kSuperEagleEngine);
    EXPECT_EQ(dialog->workingOptions().filterEngine, 0);
    for (int id : {kScanlines, kScanlinesLabel, kTripleBuffer, kInterpolation})
        EXPECT_TRUE(enabled(*dialog, id)) << id;
    // Scanlines 3 shows as 50%, the fourth line of mode 14's list.
    EXPECT_EQ(at<QComboBox>(*dialog, kScanlines)->currentText(), "50%");

    // Mode 13 swaps in a two-line list. The stored 3 has no line there, so no line is chosen and
    // the byte keeps its value. The interpolation box is relabelled.
    choose(*dialog, kVideoMode, 13);
    auto* scanlines = at<QComboBox>(*dialog, kScanlines);
    EXPECT_EQ(scanlines->count(), 2);
    EXPECT_EQ(scanlines->itemText(1), "Full");
    EXPECT_EQ(scanlines->currentIndex(), -1);
    EXPECT_EQ(dialog->workingOptions().scanlines, 3);
    EXPECT_EQ(at<QCheckBox>(*dialog, kInterpolation)->text(), "Enable EAGLE");
    // The text stays when a mode without one of its own disables the box.
    choose(*dialog, kVideoMode, 7);
    EXPECT_EQ(at<QCheckBox>(*dialog, kInterpolation)->text(), "Enable EAGLE");
    EXPECT_FALSE(enabled(*dialog, kInterpolation));
    EXPECT_FALSE(enabled(*dialog, kScanlines));
    EXPECT_EQ(scanlines->count(), 2);  // kept as they were
    choose(*dialog, kVideoMode, 6);
    // Mode 6 gives the No image scale box its own shorter text.
    EXPECT_EQ(at<QCheckBox>(*dialog, kNoImageScale)->text(), "No image scale");
}

TEST(EmuCfgDlg, SoundOffDisablesEverySoundControl) {
    GameOptions options = openRecord();
    options.sound = 0;
    auto dialog = thisGame(kDos, options, options);
    // Besides boxes from kBoxes, the list includes the sample rate list 1065 and value label 1086,
    // given by raw id.
    for (int id : {1049, 1071, 1072, 1058, 1059, 1065, 1091, 1074, 1086, 1090, 1044, 1076,
                   1089, 1098, 1162, 1155, 1099, 1157, 1163, 1158, 1159, 1160, 1166, 1165})
        EXPECT_FALSE(enabled(*dialog, id)) << id;
    // The disabled value box is no longer lit green on black.
    const auto background = [&] { return at(*dialog, 1086)->grab().toImage().pixelColor(1, 1); };
    EXPECT_NE(background(), QColor(Qt::black));
    click(*dialog, kSound);
    EXPECT_EQ(background(), QColor(Qt::black));
    EXPECT_EQ(dialog->workingOptions().sound, 1);
    EXPECT_TRUE(enabled(*dialog, kVolume));
    EXPECT_TRUE(enabled(*dialog, kRaisePitchLevel));
}

TEST(EmuCfgDlg, FrameskipDecidesWhetherAutoFrameskipCanBeSet) {
    GameOptions options = openRecord();
    // autoFrameskip starts set. Disabling its box when frameskip is nonzero must not clear the
    // stored byte.
    options.autoFrameskip = 1;
    auto dialog = thisGame(kDos, options, options);
    auto* frameskip = at<QSlider>(*dialog, kFrameskip);
    frameskip->setValue(3);
    EXPECT_FALSE(enabled(*dialog, kAutoFrameskip));
    EXPECT_EQ(dialog->workingOptions().autoFrameskip, 1);
    frameskip->setValue(0);
    EXPECT_TRUE(enabled(*dialog, kAutoFrameskip));
}

TEST(EmuCfgDlg, ExclusivePairs) {
    GameOptions options = openRecord();
    auto dialog = thisGame(kDos, options, options);
    click(*dialog, kForceHiRom);
    click(*dialog, kForceLoRom);
    EXPECT_EQ(dialog->workingOptions().forceHiRom, 0);
    EXPECT_EQ(dialog->workingOptions().forceLoRom, 1);
    EXPECT_FALSE(ticked(*dialog, kForceHiRom));
    click(*dialog, kForcePalTiming);
    click(*dialog, kForceNtscTiming);
    EXPECT_EQ(dialog->workingOptions().forcePalTiming, 0);
    EXPECT_EQ(dialog->workingOptions().forceNtscTiming, 1);
    // Unticking one of the force pair leaves the other alone.
    click(*dialog, kForceNtscTiming);
    EXPECT_EQ(dialog->workingOptions().forceNtscTiming, 0);

    // The scaling pair: a record with both set (the emulator's files allow it) loses the other
    // one whichever way the clicked box goes.
    options.scaleToFitScreen = 1;
    options.noImageScale = 1;
    dialog = thisGame(kDos, options, options);
    click(*dialog, kScaleToFitScreen);  // unticks it
    EXPECT_EQ(dialog->workingOptions().scaleToFitScreen, 0);
    EXPECT_EQ(dialog->workingOptions().noImageScale, 0);
    EXPECT_FALSE(ticked(*dialog, kNoImageScale));
}

TEST(EmuCfgDlg, GroupsOfThreeTickOneAtMost) {
    GameOptions options = openRecord();
    options.soundInterpolation = 9;  // no box of its own
    auto dialog = thisGame(kDos, options, options);
    for (int id : {kGaussian, kCubicSpline, kEightPoint}) EXPECT_FALSE(ticked(*dialog, id));
    // The second click stores 3 instead of 2 and unticks Cubic spline. Clicking 8-Point again
    // clears the field to 0.
    click(*dialog, kCubicSpline);
    click(*dialog, kEightPoint);
    EXPECT_EQ(dialog->workingOptions().soundInterpolation, 3);
    EXPECT_FALSE(ticked(*dialog, kCubicSpline));
    click(*dialog, kEightPoint);
    EXPECT_EQ(dialog->workingOptions().soundInterpolation, 0);
}

TEST(EmuCfgDlg, FieldsOutsideTheirControlsRange) {
    GameOptions options = openRecord();
    // 0 is below the slider's minimum of 50, so it is pulled up to 50, stored and shown. The list
    // fields out of range are kept: device 9 shows Use Cfg and sample rate 7 shows no line.
    options.executePercent = 0;
    options.player2Device = 9;
    options.sampleRate = 7;
    auto dialog = thisGame(kDos, options, options);
    EXPECT_EQ(at<QSlider>(*dialog, kExecutePercent)->value(), 50);
    EXPECT_EQ(dialog->workingOptions().executePercent, 50);
    EXPECT_EQ(at<QLabel>(*dialog, kExecutePercentValue)->text(), "50%");
    EXPECT_TRUE(resetShown(*dialog));
    EXPECT_EQ(at<QComboBox>(*dialog, kPlayer2Device)->currentText(), "Use Cfg");
    EXPECT_EQ(dialog->workingOptions().player2Device, 9);
    EXPECT_EQ(at<QComboBox>(*dialog, kSampleRate)->currentIndex(), -1);
    EXPECT_EQ(dialog->workingOptions().sampleRate, 7);
}

TEST(EmuCfgDlg, OkAcceptsAndCancelEscapeAndTheCloseBoxReject) {
    const GameOptions options = openRecord();
    auto dialog = thisGame(kDos, options, options);
    dialog->show();
    click(*dialog, kOk);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK is the default button, so Enter triggers it.
    EXPECT_TRUE(at<QPushButton>(*dialog, kOk)->isDefault());

    dialog = thisGame(kDos, options, options);
    dialog->show();
    click(*dialog, kCancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    dialog = thisGame(kDos, options, options);
    dialog->show();
    // The result is set to Accepted first, so reading Rejected afterwards proves Escape itself
    // rejected the dialog.
    dialog->setResult(QDialog::Accepted);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());

    dialog = thisGame(kDos, options, options);
    dialog->show();
    dialog->setResult(QDialog::Accepted);
    // Closing through the window's close box also rejects the dialog.
    dialog->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST(EmuCfgDlg, GuiOptionsComeBackWholeAfterOkOnly) {
    GameOptions defaults = openRecord();
    auto dialog = thisGame(kDos, defaults, defaults);
    dialog->show();
    // The callback drives the GUI options window that the button opens: it ticks mouse wrap and
    // confirms with OK.
    test::onNextModal([](QWidget* gui) {
        EXPECT_EQ(gui->windowTitle(), "ZSnes GUI Options");
        findControl<QAbstractButton>(gui, emu_gui_ids::kMouseWrap)->click();
        findControl<QAbstractButton>(gui, emu_gui_ids::kOk)->click();
    });
    click(*dialog, kGuiOptions);
    // After OK, only the GUI byte 0x3E differs from the defaults.
    EXPECT_EQ(differences(defaults, dialog->workingOptions()), std::vector<size_t>{0x3E});
    // The GUI bytes are not this dialog's: its reset button stays hidden.
    EXPECT_FALSE(resetShown(*dialog));

    test::onNextModal([](QWidget* gui) {
        findControl<QAbstractButton>(gui, emu_gui_ids::kMouseShadow)->click();
        findControl<QAbstractButton>(gui, emu_gui_ids::kCancel)->click();
    });
    // Cancelling after ticking mouse shadow keeps the record as it was after the first OK, so
    // still only 0x3E differs.
    click(*dialog, kGuiOptions);
    EXPECT_EQ(differences(defaults, dialog->workingOptions()), std::vector<size_t>{0x3E});
}

}  // namespace
}  // namespace qvr
