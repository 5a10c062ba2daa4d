/*
 * Builds the emulator settings dialog from one static table of rows, each giving a control's
 * identifier, kind, text, place in dialog units and the GameOptions field it edits. The
 * constructor hands the table to a ControlTable that stores edits into a working copy and calls
 * fieldChanged with the edited row. fieldChanged then keeps paired boxes exclusive, enables or
 * disables dependent controls and rebuilds the controls when a rule-bearing field changes. The
 * rules themselves come from settingsOpeningChanges and settingsRefreshChanges and are applied
 * through applyChanges. The GUI options are edited in a nested dialog that receives and returns
 * the same working record.
 */
#include "ui/emu_cfg_dlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>

#include "emulator/emulator_dialog_ids.h"
#include "emulator/option_lists.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/emu_gui_options_dlg.h"

namespace qvr {
namespace {

using namespace emu_cfg_ids;
using G = GameOptions;
using K = ControlKind;
using Row = ControlRow<GameOptions>;

// Rows of check boxes: `count` boxes `step` units apart from `top`.
QRect checkAt(int x, int top, int index, int width, int step) {
    // The height equals the step, so neighbouring boxes touch without overlapping, and index 0
    // sits at `top`.
    return QRect(x, top + index * step, width, step);
}
// For example, left(3) is (10, 113, 128, 10) in units, which is 15, 184, 192 and 16 pixels.
QRect left(int i) { return checkAt(10, 83, i, 128, 10); }
// sound(11) ends at unit 150, just above the Interpolation and Low Pass Filter groups that start
// at 151.
QRect sound(int i) { return checkAt(152, 42, i, 134, 9); }
// right(18) is the last row used: it starts at 246 and ends at 255, inside the frame that ends at
// 260.
QRect right(int i) { return checkAt(300, 84, i, 116, 9); }

// A slider whose value label shows its position.
constexpr ControlChoices slider(int minimum, int maximum, int valueLabel, const char* suffix = "") {
    // Only these four fields are named, so every other ControlChoices field keeps its default.
    return {.minimum = minimum, .maximum = maximum, .valueLabel = valueLabel, .suffix = suffix};
}

// The stored device number is narrowed to uint8_t before the lookup, so only its low eight bits
// count.
int devicePosition(int device) { return deviceListPosition(uint8_t(device)); }

// Frames and groups come before the controls they hold, so that those are drawn over them.
const Row kRows[] = {
    {0, K::frame, "", {4, 4, 138, 256}},
    {0, K::frame, "", {146, 4, 144, 187}},
    {0, K::frame, "", {146, 194, 144, 66}},
    {0, K::frame, "", {294, 4, 127, 256}},

    // Video.
    {0, K::icon, "", {116, 8, 20, 18}, {}, {.icon = IconId::video}},
    {0, K::label, "Video Mode", {10, 11, 100, 8}},
    {kVideoMode, K::combo, "", {10, 20, 102, 12}, controlField<&G::videoMode>()},
    {kFrameskipLabel, K::label, "Frameskip", {10, 36, 98, 8}},
    {kFrameskip,
     K::slider,
     "",
     {10, 45, 98, 11},
     controlField<&G::frameskip>(),
     slider(0, 9, kFrameskipValue)},
    {kFrameskipValue, K::valueLabel, "X", {112, 45, 24, 11}},
    {kGammaLabel, K::label, "Gamma Correction", {10, 59, 98, 8}},
    {kGamma,
     K::slider,
     "",
     {10, 68, 98, 11},
     controlField<&G::gammaCorrection>(),
     slider(0, 15, kGammaValue)},
    {kGammaValue, K::valueLabel, "X", {112, 68, 24, 11}},
    {kAutoFrameskip, K::check, "Auto frameskip", left(0), controlField<&G::autoFrameskip>()},
    {kNewGraphicsEngine, K::check, "New graphics engine", left(1),
     controlField<&G::newGraphicsEngine>()},
    {kVsync, K::check, "Enable VSync", left(2), controlField<&G::vsync>()},
    {kRemoveBackgroundColour, K::check, "Remove background colour", left(3),
     controlField<&G::removeBackgroundColour>()},
    {kDisableColour0Mod, K::check, "Disable colour 0 mod", left(4),
     controlField<&G::disableColour0Mod>()},
    {kOffByOneLineFix, K::check, "Off by 1 line fix", left(5), controlField<&G::offByOneLineFix>()},
    {kOldGfxMode2, K::check, "Old Gfx mode 2", left(6), controlField<&G::oldGfxMode2>()},
    {kGreyscaleMode, K::check, "Greyscale mode", left(7), controlField<&G::greyscaleMode>()},
    {kScaleToFitScreen, K::check, "Scale to fit screen", left(8),
     controlField<&G::scaleToFitScreen>()},
    {kNoImageScale, K::check, "No image scale and centre", left(9),
     controlField<&G::noImageScale>()},
    {kTripleBuffer, K::check, "Triple buffer", left(10), controlField<&G::tripleBuffer>()},
    {kInterpolation, K::check, "Interpolation", left(11), controlField<&G::interpolation>()},
    {kTwoXSaiEngine,
     K::choice,
     "2XSAI Engine",
     left(12),
     controlField<&G::filterEngine>(),
     {.value = 1}},
    {kSuperEagleEngine,
     K::choice,
     "Super Eagle Engine",
     left(13),
     controlField<&G::filterEngine>(),
     {.value = 2}},
    {kSuper2XSaiEngine,
     K::choice,
     "Super 2XSAI Engine",
     left(14),
     controlField<&G::filterEngine>(),
     {.value = 3}},
    {kHiResMode7, K::check, "Hi-Res Mode7", left(15), controlField<&G::hiResMode7>()},
    {kScanlinesLabel, K::label, "Scanlines", {10, 247, 40, 8}},
    {kScanlines, K::combo, "", {52, 245, 84, 12}, controlField<&G::scanlines>()},

    // Sound.
    {0, K::icon, "", {264, 6, 20, 18}, {}, {.icon = IconId::sound}},
    {kSampleRateLabel, K::label, "Sample Rate", {152, 12, 46, 8}},
    {kSampleRate,
     K::combo,
     "",
     {198, 10, 58, 12},
     controlField<&G::sampleRate>(),
     {.items = kSampleRateNames}},
    {kVolumeLabel, K::label, "Volume", {152, 29, 30, 8}},
    {kVolume,
     K::slider,
     "",
     {182, 28, 78, 11},
     controlField<&G::volume>(),
     slider(0, 100, kVolumeValue, "%")},
    {kVolumeValue, K::valueLabel, "X", {262, 28, 24, 11}},
    {kSound, K::check, "Enable sound emulation", sound(0), controlField<&G::sound>()},
    {kStereo, K::check, "Enable stereo", sound(1), controlField<&G::stereo>()},
    {kReverseStereo, K::check, "Reverse stereo", sound(2), controlField<&G::reverseStereo>()},
    {kForce8BitSound, K::check, "Force 8bit sound", sound(3), controlField<&G::force8BitSound>()},
    {kSoundBuffering, K::check, "Sound buffering", sound(4), controlField<&G::soundBuffering>()},
    {kSurroundSound, K::check, "Surround sound", sound(5), controlField<&G::surroundSound>()},
    {kRaisePitchLevel, K::check, "Raise pitch level", sound(6),
     controlField<&G::raisePitchLevel>()},
    {kDisableEcho, K::check, "Disable echo", sound(7), controlField<&G::disableEcho>()},
    {kDisableSoundDsp, K::check, "Disable sound DSP emulation", sound(8),
     controlField<&G::disableSoundDsp>()},
    {kDisableSpc700Speedhack, K::check, "Disable SPC700 speedhack", sound(9),
     controlField<&G::disableSpc700Speedhack>()},
    {kDisableNoiseSimulation, K::check, "Disable noise simulation", sound(10),
     controlField<&G::disableNoiseSimulation>()},
    {kDisableSpcEmulation, K::check, "Disable SPC emulation", sound(11),
     controlField<&G::disableSpcEmulation>()},
    {kInterpolationGroup, K::group, "Interpolation", {152, 151, 66, 38}},
    {kGaussian,
     K::choice,
     "Gaussian",
     {157, 161, 58, 9},
     controlField<&G::soundInterpolation>(),
     {.value = 1}},
    {kCubicSpline,
     K::choice,
     "Cubic spline",
     {157, 170, 58, 9},
     controlField<&G::soundInterpolation>(),
     {.value = 2}},
    {kEightPoint,
     K::choice,
     "8-Point",
     {157, 179, 58, 9},
     controlField<&G::soundInterpolation>(),
     {.value = 3}},
    {kLowPassFilterGroup, K::group, "Low Pass Filter", {222, 151, 66, 38}},
    {kSimpleFilter,
     K::choice,
     "Simple",
     {227, 161, 58, 9},
     controlField<&G::lowPassFilter>(),
     {.value = 1}},
    {kDynamicFilter,
     K::choice,
     "Dynamic",
     {227, 170, 58, 9},
     controlField<&G::lowPassFilter>(),
     {.value = 2}},
    {kHiQualityFilter,
     K::choice,
     "Hi-quality",
     {227, 179, 58, 9},
     controlField<&G::lowPassFilter>(),
     {.value = 3}},

    // This game and save slots.
    {kForceHiRom, K::check, "Force HiROM", {152, 203, 58, 9}, controlField<&G::forceHiRom>()},
    {kForceLoRom, K::check, "Force LoROM", {152, 212, 58, 9}, controlField<&G::forceLoRom>()},
    {kForcePalTiming,
     K::check,
     "Force PAL timing",
     {212, 203, 74, 9},
     controlField<&G::forcePalTiming>()},
    {kForceNtscTiming,
     K::check,
     "Force NTSC timing",
     {212, 212, 74, 9},
     controlField<&G::forceNtscTiming>()},
    {kUninterleaveRom,
     K::check,
     "Uninterleave ROM image",
     {152, 221, 100, 9},
     controlField<&G::uninterleaveRom>()},
    {kSaveSlotsLabel, K::label, "Number of Save Slots", {152, 233, 100, 8}},
    {kSaveSlots,
     K::slider,
     "",
     {152, 242, 104, 11},
     controlField<&G::saveSlots>(),
     slider(0, 10, kSaveSlotsValue)},
    {kSaveSlotsValue, K::valueLabel, "X", {260, 242, 24, 11}},

    // Controllers and other options.
    {0, K::label, "Player 1 Control", {300, 12, 56, 8}},
    {kPlayer1Device,
     K::combo,
     "",
     {358, 10, 58, 12},
     controlField<&G::player1Device>(),
     {.items = kPlayerDeviceNames, .shownEntry = devicePosition}},
    {0, K::label, "Player 2 Control", {300, 27, 56, 8}},
    {kPlayer2Device,
     K::combo,
     "",
     {358, 25, 58, 12},
     controlField<&G::player2Device>(),
     {.items = kPlayerDeviceNames, .shownEntry = devicePosition}},
    {0, K::label, "Percent to Execute", {300, 41, 96, 8}},
    {kExecutePercent,
     K::slider,
     "",
     {300, 50, 88, 11},
     controlField<&G::executePercent>(),
     slider(50, 150, kExecutePercentValue, "%")},
    {kExecutePercentValue, K::valueLabel, "X", {392, 50, 24, 11}},
    {0, K::icon, "", {300, 63, 20, 18}, {}, {.icon = IconId::input}},
    {kGuiOptions, K::button, "GUI Options", {324, 65, 66, 14}},
    {0, K::icon, "", {394, 63, 20, 18}, {}, {.icon = IconId::system}},
    {kSkipEnter, K::check, "Skip enter", right(0), controlField<&G::skipEnter>()},
    {kMmxSupport, K::check, "MMX support", right(1), controlField<&G::mmxSupport>()},
    {kDontSave, K::check, "Don't save", right(2), controlField<&G::dontSave>()},
    {kStartWithDebugger, K::check, "Start with debugger", right(3),
     controlField<&G::startWithDebugger>()},
    {kMmxCopy, K::check, "Enable MMX copy", right(4), controlField<&G::mmxCopy>()},
    {kDisableMouse, K::check, "Disable mouse", right(5), controlField<&G::disableMouse>()},
    {kPl34AsPl12, K::check, "Use PL3/4 as PL1/2", right(6), controlField<&G::pl34AsPl12>()},
    {kStartAtLatestSave, K::check, "Start at latest save", right(7),
     controlField<&G::startAtLatestSave>()},
    {kAutoLoadSaveState, K::check, "Auto load/save state", right(8),
     controlField<&G::autoLoadSaveState>()},
    {kSramCheckAndSave, K::check, "SRAM check and save", right(9),
     controlField<&G::sramCheckAndSave>()},
    {kSidewinderFix, K::check, "Sidewinder fix", right(10), controlField<&G::sidewinderFix>()},
    {kAutoLoadCheats, K::check, "Auto-load cheat files", right(11),
     controlField<&G::autoLoadCheats>()},
    {kTurbo30Hz, K::check, "Use 30Hz for turbo", right(12), controlField<&G::turbo30Hz>()},
    {kGameClock, K::check, "Enable game clock", right(13), controlField<&G::gameClock>()},
    {kDontSaveCurrentPath, K::check, "Don't save current path", right(14),
     controlField<&G::dontSaveCurrentPath>()},
    {kToggledFastForward, K::check, "Toggled fast forward", right(15),
     controlField<&G::toggledFastForward>()},
    {kFpsAtStart, K::check, "FPS at start", right(16), controlField<&G::fpsAtStart>()},
    {kDisableScreensaver, K::check, "Disable screensaver", right(17),
     controlField<&G::disableScreensaver>()},
    {kAlternateTimer, K::check, "Use alternate timer", right(18),
     controlField<&G::alternateTimer>()},

    {kOk, K::button, "OK", {104, 265, 60, 14}},
    {kResetToDefault, K::button, "Reset to default", {182, 265, 60, 14}},
    {kCancel, K::button, "Cancel", {260, 265, 60, 14}},
};

// Pairs of boxes of which at most one is ticked. For the two scaling boxes a click on either
// clears the other, also when it unticks the clicked one.
struct ExclusivePair {
    // Identifier of one box of the pair; which one is listed first does not matter, since a click
    // on either clears the other.
    int first;
    int second;
    // When false, only ticking a box clears its partner, so both may be left unticked.
    bool evenWhenUnticked;
};
// Force HiROM and Force LoROM are not cleared on untick: unticking Force HiROM leaves Force LoROM
// as it was.
constexpr ExclusivePair kExclusivePairs[] = {
    {kForceHiRom, kForceLoRom, false},
    {kForceNtscTiming, kForcePalTiming, false},
    {kScaleToFitScreen, kNoImageScale, true},
};

// The save-slot group and where it moves in General mode: up into the rows of the per-game
// boxes, which that mode hides.
constexpr int kSaveSlotGroup[] = {kSaveSlotsLabel, kSaveSlots, kSaveSlotsValue};
// Converted once and added to each control's pixel position: the -30 units become -49 pixels,
// since -48.75 rounds away from zero. The label then moves from pixel 379 to 330, the row of Force
// HiROM.
constexpr int kGeneralModeSaveSlotShift = -30;  // dialog units down: the group moves up

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const ControlRow<GameOptions>> CEmuCfgDlg::controlTable() { return kRows; }

// The order matters. The controls are built first, then the video mode entries are set, then the
// opening rules are applied, and only then is the record shown. Each step needs the controls the
// one before created or filled.
CEmuCfgDlg::CEmuCfgDlg(EmulatorBuild build, std::optional<std::string> gameName,
                       const GameOptions& working, const GameOptions& defaults, QWidget* parent)
    : QDialog(parent),
      build_(build),
      gameName_(std::move(gameName)),
      workingOptions_(working),
      defaultOptions_(defaults) {
    // This title holds in General mode; This Game mode replaces it further down.
    setWindowTitle("ZSnes Configuration (General)");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(425), dialogUnitsY(284));
    table_ = std::make_unique<ControlTable<GameOptions>>(this, kRows);
    // The lambda captures `this`; `table_` is owned by the dialog, so the callback cannot outlive
    // it.
    table_->storeChangesInto(workingOptions_, [this](const Row& row) { fieldChanged(row); });
    pressDefaultOnEnter(this);
    findControl<QPushButton>(this, kOk)->setDefault(true);
    connect(findControl<QAbstractButton>(this, kOk), &QAbstractButton::clicked, this,
            &QDialog::accept);
    connect(findControl<QAbstractButton>(this, kCancel), &QAbstractButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QAbstractButton>(this, kResetToDefault), &QAbstractButton::clicked, this,
            &CEmuCfgDlg::onResetToDefault);
    connect(findControl<QAbstractButton>(this, kGuiOptions), &QAbstractButton::clicked, this,
            &CEmuCfgDlg::onGuiOptions);

    // The video mode list depends on the build, and it is filled before refreshControls so that
    // the stored mode can be selected among its entries.
    table_->setEntries(kVideoMode, videoModeNames(build_));
    // Opening rules depend on build and mode and are applied once; later refreshes use only the
    // working record.
    applyChanges(settingsOpeningChanges(build_, mode()));
    refreshControls();
    if (gameName_) {
        setWindowTitle("Configuration for - " + QString::fromLocal8Bit(*gameName_));
        // Here the whole records are compared, while later updates compare only kSettingsBlock.
        findControl(this, kResetToDefault)->setVisible(!sameOptions(workingOptions_, defaults));
    } else {
        // Runs only in General mode, and only once; a second call would shift the group again.
        moveSaveSlotGroup();
    }
}

CEmuCfgDlg::~CEmuCfgDlg() = default;

// Enabling comes first, then texts, then hiding. A control listed both as enabled and as hidden
// ends up hidden.
void CEmuCfgDlg::applyChanges(const ControlChanges& changes) {
    for (const auto& [id, enabled] : changes.enabled) findControl(this, id)->setEnabled(enabled);
    for (const auto& [id, text] : changes.texts)
        findControl<QAbstractButton>(this, id)->setText(
            QString::fromLatin1(text.data(), qsizetype(text.size())));
    // Controls are only hidden here; nothing in this dialog shows them again, so a rule that hides
    // a control hides it for the dialog's lifetime.
    for (int id : changes.hidden) findControl(this, id)->hide();
}

void CEmuCfgDlg::moveSaveSlotGroup() {
    for (int id : kSaveSlotGroup) {
        QWidget* control = findControl(this, id);
        control->move(control->x(), control->y() + dialogUnitsY(kGeneralModeSaveSlotShift));
    }
}

// The scanline entries are rebuilt before the record is shown, so the list selects among them.
// Showing the record brings the sliders' fields into range, which changes no rule: frameskip
// stays zero or above zero.
void CEmuCfgDlg::refreshControls() {
    // The changes are computed from the working record as it stands, so rules follow the latest
    // edit; for example, the scanline entries depend on the current settings.
    const ControlChanges changes = settingsRefreshChanges(workingOptions_, build_);
    if (changes.scanlineEntries) table_->setEntries(kScanlines, *changes.scanlineEntries);
    table_->show(workingOptions_);
    // Rules are applied after the values are shown, so the enabled state, texts and hiding they
    // set are what stays on screen.
    applyChanges(changes);
}

// In General mode there are no defaults to return to, so the button is left as the constructor set
// it.
void CEmuCfgDlg::updateResetButton() {
    if (mode() != OptionsMode::thisGame) return;
    findControl(this, kResetToDefault)
        ->setVisible(blockDiffers(workingOptions_, defaultOptions_, kSettingsBlock));
}

// Called after an edit has been stored in workingOptions_, with the row of the control that
// changed.
void CEmuCfgDlg::fieldChanged(const ControlRow<GameOptions>& row) {
    for (const ExclusivePair& pair : kExclusivePairs) {
        if (row.id != pair.first && row.id != pair.second) continue;
        // For example, a click on Force LoROM makes Force HiROM the partner.
        const int partner = row.id == pair.first ? pair.second : pair.first;
        // The state is read from the stored field rather than from the box.
        const bool ticked = row.field.number(workingOptions_) != 0;
        if (ticked || pair.evenWhenUnticked) {
            table_->row(partner)->field.setNumber(workingOptions_, 0);
            // Both the field and the box are cleared, so the record and the screen stay in step.
            findControl<QCheckBox>(this, partner)->setChecked(false);
        }
    }
    // Auto frameskip is usable only at frameskip 0; moving the slider to 3 disables it, and moving
    // it back to 0 enables it again.
    if (row.id == kFrameskip)
        findControl(this, kAutoFrameskip)->setEnabled(workingOptions_.frameskip == 0);
    // The three filter engine choices share one field under different identifiers, so they are
    // matched by the field's key rather than by row id.
    if (row.id == kSound || row.id == kVideoMode ||
        row.field.key == controlField<&GameOptions::filterEngine>().key)
        refreshControls();
    // Runs after every edit, including ones that only cleared a partner.
    updateResetButton();
}

// Only kSettingsBlock is copied, so fields outside it, such as those edited in the GUI options,
// keep their working values.
void CEmuCfgDlg::onResetToDefault() {
    copyBlock(workingOptions_, defaultOptions_, kSettingsBlock);
    refreshControls();
    // After the copy the block equals the defaults, so the button would be hidden by
    // updateResetButton anyway.
    findControl(this, kResetToDefault)->hide();
}

// The GUI options come back whole; this dialog's controls and reset button stay as they are.
void CEmuCfgDlg::onGuiOptions() {
    // The nested dialog gets a copy of the working record, so cancelling it leaves this dialog's
    // record untouched.
    CEmuGuiOptionsDlg gui(build_, mode(), workingOptions_, defaultOptions_, this);
    // On acceptance the whole record is replaced, including the fields this dialog edits, with the
    // values it sent.
    if (gui.exec() == QDialog::Accepted) workingOptions_ = gui.workingOptions();
}

}  // namespace qvr
