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

// Rows of check boxes: `count` boxes `step` units apart from `top`.
QRect checkAt(int x, int top, int index, int width, int step) {
    return QRect(x, top + index * step, width, step);
}
QRect left(int i) { return checkAt(10, 83, i, 128, 10); }
QRect sound(int i) { return checkAt(152, 42, i, 134, 9); }
QRect right(int i) { return checkAt(300, 84, i, 116, 9); }

// Frames and groups come before the controls they hold, so that those are drawn over them.
const OptionControl kControls[] = {
    frameRow({4, 4, 138, 256}),
    frameRow({146, 4, 144, 187}),
    frameRow({146, 194, 144, 66}),
    frameRow({294, 4, 127, 256}),

    // Video.
    iconRow(IconId::video, {116, 8, 20, 18}),
    labelRow(-1, "Video Mode", {10, 11, 100, 8}),
    listRow(kVideoMode, {10, 20, 102, 12}, &G::videoMode),
    labelRow(kFrameskipLabel, "Frameskip", {10, 36, 98, 8}),
    sliderRow(kFrameskip, {10, 45, 98, 11}, &G::frameskip, 0, 9, kFrameskipValue),
    valueLabelRow(kFrameskipValue, {112, 45, 24, 11}),
    labelRow(kGammaLabel, "Gamma Correction", {10, 59, 98, 8}),
    sliderRow(kGamma, {10, 68, 98, 11}, &G::gammaCorrection, 0, 15, kGammaValue),
    valueLabelRow(kGammaValue, {112, 68, 24, 11}),
    checkRow(kAutoFrameskip, "Auto frameskip", left(0), &G::autoFrameskip),
    checkRow(kNewGraphicsEngine, "New graphics engine", left(1), &G::newGraphicsEngine),
    checkRow(kVsync, "Enable VSync", left(2), &G::vsync),
    checkRow(kRemoveBackgroundColour, "Remove background colour", left(3),
             &G::removeBackgroundColour),
    checkRow(kDisableColour0Mod, "Disable colour 0 mod", left(4), &G::disableColour0Mod),
    checkRow(kOffByOneLineFix, "Off by 1 line fix", left(5), &G::offByOneLineFix),
    checkRow(kOldGfxMode2, "Old Gfx mode 2", left(6), &G::oldGfxMode2),
    checkRow(kGreyscaleMode, "Greyscale mode", left(7), &G::greyscaleMode),
    checkRow(kScaleToFitScreen, "Scale to fit screen", left(8), &G::scaleToFitScreen),
    checkRow(kNoImageScale, "No image scale and centre", left(9), &G::noImageScale),
    checkRow(kTripleBuffer, "Triple buffer", left(10), &G::tripleBuffer),
    checkRow(kInterpolation, "Interpolation", left(11), &G::interpolation),
    choiceRow(kTwoXSaiEngine, "2XSAI Engine", left(12), &G::filterEngine, 1),
    choiceRow(kSuperEagleEngine, "Super Eagle Engine", left(13), &G::filterEngine, 2),
    choiceRow(kSuper2XSaiEngine, "Super 2XSAI Engine", left(14), &G::filterEngine, 3),
    checkRow(kHiResMode7, "Hi-Res Mode7", left(15), &G::hiResMode7),
    labelRow(kScanlinesLabel, "Scanlines", {10, 247, 40, 8}),
    listRow(kScanlines, {52, 245, 84, 12}, &G::scanlines),

    // Sound.
    iconRow(IconId::sound, {264, 6, 20, 18}),
    labelRow(kSampleRateLabel, "Sample Rate", {152, 12, 46, 8}),
    listRow(kSampleRate, {198, 10, 58, 12}, &G::sampleRate, kSampleRateNames),
    labelRow(kVolumeLabel, "Volume", {152, 29, 30, 8}),
    sliderRow(kVolume, {182, 28, 78, 11}, &G::volume, 0, 100, kVolumeValue, "%"),
    valueLabelRow(kVolumeValue, {262, 28, 24, 11}),
    checkRow(kSound, "Enable sound emulation", sound(0), &G::sound),
    checkRow(kStereo, "Enable stereo", sound(1), &G::stereo),
    checkRow(kReverseStereo, "Reverse stereo", sound(2), &G::reverseStereo),
    checkRow(kForce8BitSound, "Force 8bit sound", sound(3), &G::force8BitSound),
    checkRow(kSoundBuffering, "Sound buffering", sound(4), &G::soundBuffering),
    checkRow(kSurroundSound, "Surround sound", sound(5), &G::surroundSound),
    checkRow(kRaisePitchLevel, "Raise pitch level", sound(6), &G::raisePitchLevel),
    checkRow(kDisableEcho, "Disable echo", sound(7), &G::disableEcho),
    checkRow(kDisableSoundDsp, "Disable sound DSP emulation", sound(8), &G::disableSoundDsp),
    checkRow(kDisableSpc700Speedhack, "Disable SPC700 speedhack", sound(9),
             &G::disableSpc700Speedhack),
    checkRow(kDisableNoiseSimulation, "Disable noise simulation", sound(10),
             &G::disableNoiseSimulation),
    checkRow(kDisableSpcEmulation, "Disable SPC emulation", sound(11), &G::disableSpcEmulation),
    groupBoxRow(kInterpolationGroup, "Interpolation", {152, 151, 66, 38}),
    choiceRow(kGaussian, "Gaussian", {157, 161, 58, 9}, &G::soundInterpolation, 1),
    choiceRow(kCubicSpline, "Cubic spline", {157, 170, 58, 9}, &G::soundInterpolation, 2),
    choiceRow(kEightPoint, "8-Point", {157, 179, 58, 9}, &G::soundInterpolation, 3),
    groupBoxRow(kLowPassFilterGroup, "Low Pass Filter", {222, 151, 66, 38}),
    choiceRow(kSimpleFilter, "Simple", {227, 161, 58, 9}, &G::lowPassFilter, 1),
    choiceRow(kDynamicFilter, "Dynamic", {227, 170, 58, 9}, &G::lowPassFilter, 2),
    choiceRow(kHiQualityFilter, "Hi-quality", {227, 179, 58, 9}, &G::lowPassFilter, 3),

    // This game and save slots.
    checkRow(kForceHiRom, "Force HiROM", {152, 203, 58, 9}, &G::forceHiRom),
    checkRow(kForceLoRom, "Force LoROM", {152, 212, 58, 9}, &G::forceLoRom),
    checkRow(kForcePalTiming, "Force PAL timing", {212, 203, 74, 9}, &G::forcePalTiming),
    checkRow(kForceNtscTiming, "Force NTSC timing", {212, 212, 74, 9}, &G::forceNtscTiming),
    checkRow(kUninterleaveRom, "Uninterleave ROM image", {152, 221, 100, 9}, &G::uninterleaveRom),
    labelRow(kSaveSlotsLabel, "Number of Save Slots", {152, 233, 100, 8}),
    sliderRow(kSaveSlots, {152, 242, 104, 11}, &G::saveSlots, 0, 10, kSaveSlotsValue),
    valueLabelRow(kSaveSlotsValue, {260, 242, 24, 11}),

    // Controllers and other options.
    labelRow(-1, "Player 1 Control", {300, 12, 56, 8}),
    listRow(kPlayer1Device, {358, 10, 58, 12}, &G::player1Device, kPlayerDeviceNames,
            deviceListPosition),
    labelRow(-1, "Player 2 Control", {300, 27, 56, 8}),
    listRow(kPlayer2Device, {358, 25, 58, 12}, &G::player2Device, kPlayerDeviceNames,
            deviceListPosition),
    labelRow(-1, "Percent to Execute", {300, 41, 96, 8}),
    sliderRow(kExecutePercent, {300, 50, 88, 11}, &G::executePercent, 50, 150, kExecutePercentValue,
              "%"),
    valueLabelRow(kExecutePercentValue, {392, 50, 24, 11}),
    iconRow(IconId::input, {300, 63, 20, 18}),
    buttonRow(kGuiOptions, "GUI Options", {324, 65, 66, 14}),
    iconRow(IconId::system, {394, 63, 20, 18}),
    checkRow(kSkipEnter, "Skip enter", right(0), &G::skipEnter),
    checkRow(kMmxSupport, "MMX support", right(1), &G::mmxSupport),
    checkRow(kDontSave, "Don't save", right(2), &G::dontSave),
    checkRow(kStartWithDebugger, "Start with debugger", right(3), &G::startWithDebugger),
    checkRow(kMmxCopy, "Enable MMX copy", right(4), &G::mmxCopy),
    checkRow(kDisableMouse, "Disable mouse", right(5), &G::disableMouse),
    checkRow(kPl34AsPl12, "Use PL3/4 as PL1/2", right(6), &G::pl34AsPl12),
    checkRow(kStartAtLatestSave, "Start at latest save", right(7), &G::startAtLatestSave),
    checkRow(kAutoLoadSaveState, "Auto load/save state", right(8), &G::autoLoadSaveState),
    checkRow(kSramCheckAndSave, "SRAM check and save", right(9), &G::sramCheckAndSave),
    checkRow(kSidewinderFix, "Sidewinder fix", right(10), &G::sidewinderFix),
    checkRow(kAutoLoadCheats, "Auto-load cheat files", right(11), &G::autoLoadCheats),
    checkRow(kTurbo30Hz, "Use 30Hz for turbo", right(12), &G::turbo30Hz),
    checkRow(kGameClock, "Enable game clock", right(13), &G::gameClock),
    checkRow(kDontSaveCurrentPath, "Don't save current path", right(14), &G::dontSaveCurrentPath),
    checkRow(kToggledFastForward, "Toggled fast forward", right(15), &G::toggledFastForward),
    checkRow(kFpsAtStart, "FPS at start", right(16), &G::fpsAtStart),
    checkRow(kDisableScreensaver, "Disable screensaver", right(17), &G::disableScreensaver),
    checkRow(kAlternateTimer, "Use alternate timer", right(18), &G::alternateTimer),

    buttonRow(kOk, "OK", {104, 265, 60, 14}),
    buttonRow(kResetToDefault, "Reset to default", {182, 265, 60, 14}),
    buttonRow(kCancel, "Cancel", {260, 265, 60, 14}),
};

// Pairs of boxes of which at most one is ticked. For the two scaling boxes a click on either
// clears the other, also when it unticks the clicked one.
struct ExclusivePair {
    int first;
    int second;
    bool evenWhenUnticked;
};
constexpr ExclusivePair kExclusivePairs[] = {
    {kForceHiRom, kForceLoRom, false},
    {kForceNtscTiming, kForcePalTiming, false},
    {kScaleToFitScreen, kNoImageScale, true},
};

// The save-slot group and where it moves in General mode: up into the rows of the per-game
// boxes, which that mode hides.
constexpr int kSaveSlotGroup[] = {kSaveSlotsLabel, kSaveSlots, kSaveSlotsValue};
constexpr int kGeneralModeSaveSlotShift = -30;  // dialog units down: the group moves up

}  // namespace

std::span<const OptionControl> CEmuCfgDlg::controlTable() { return kControls; }

CEmuCfgDlg::CEmuCfgDlg(EmulatorBuild build, std::optional<std::string> gameName,
                       const GameOptions& working, const GameOptions& defaults, QWidget* parent)
    : QDialog(parent),
      build_(build),
      gameName_(std::move(gameName)),
      workingOptions_(working),
      defaultOptions_(defaults) {
    setWindowTitle("ZSnes Configuration (General)");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(425), dialogUnitsY(284));
    form_ = std::make_unique<OptionsForm>(this, kControls, workingOptions_,
                                          [this](const OptionControl& row) { fieldChanged(row); });
    findControl<QPushButton>(this, kOk)->setDefault(true);
    connect(findControl<QAbstractButton>(this, kOk), &QAbstractButton::clicked, this,
            &QDialog::accept);
    connect(findControl<QAbstractButton>(this, kCancel), &QAbstractButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QAbstractButton>(this, kResetToDefault), &QAbstractButton::clicked, this,
            &CEmuCfgDlg::onResetToDefault);
    connect(findControl<QAbstractButton>(this, kGuiOptions), &QAbstractButton::clicked, this,
            &CEmuCfgDlg::onGuiOptions);

    form_->setEntries(kVideoMode, videoModeNames(build_));
    applyChanges(settingsOpeningChanges(build_, mode()));
    refreshControls();
    if (gameName_) {
        setWindowTitle("Configuration for - " + QString::fromLocal8Bit(*gameName_));
        findControl(this, kResetToDefault)->setVisible(!sameOptions(workingOptions_, defaults));
    } else {
        moveSaveSlotGroup();
    }
}

CEmuCfgDlg::~CEmuCfgDlg() = default;

void CEmuCfgDlg::applyChanges(const ControlChanges& changes) {
    for (const auto& [id, enabled] : changes.enabled) findControl(this, id)->setEnabled(enabled);
    for (const auto& [id, text] : changes.texts)
        findControl<QAbstractButton>(this, id)->setText(
            QString::fromLatin1(text.data(), qsizetype(text.size())));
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
    const ControlChanges changes = settingsRefreshChanges(workingOptions_, build_);
    if (changes.scanlineEntries) form_->setEntries(kScanlines, *changes.scanlineEntries);
    form_->showRecord();
    applyChanges(changes);
}

void CEmuCfgDlg::updateResetButton() {
    if (mode() != OptionsMode::thisGame) return;
    findControl(this, kResetToDefault)
        ->setVisible(blockDiffers(workingOptions_, defaultOptions_, kSettingsBlock));
}

void CEmuCfgDlg::fieldChanged(const OptionControl& row) {
    for (const ExclusivePair& pair : kExclusivePairs) {
        if (row.id != pair.first && row.id != pair.second) continue;
        const int partner = row.id == pair.first ? pair.second : pair.first;
        const bool ticked = workingOptions_.*row.field != 0;
        if (ticked || pair.evenWhenUnticked) {
            workingOptions_.*form_->row(partner)->field = 0;
            findControl<QCheckBox>(this, partner)->setChecked(false);
        }
    }
    if (row.id == kFrameskip)
        findControl(this, kAutoFrameskip)->setEnabled(workingOptions_.frameskip == 0);
    if (row.id == kSound || row.id == kVideoMode || row.field == &GameOptions::filterEngine)
        refreshControls();
    updateResetButton();
}

void CEmuCfgDlg::onResetToDefault() {
    copyBlock(workingOptions_, defaultOptions_, kSettingsBlock);
    refreshControls();
    findControl(this, kResetToDefault)->hide();
}

// The GUI options come back whole; this dialog's controls and reset button stay as they are.
void CEmuCfgDlg::onGuiOptions() {
    CEmuGuiOptionsDlg gui(build_, mode(), workingOptions_, defaultOptions_, this);
    if (gui.exec() == QDialog::Accepted) workingOptions_ = gui.workingOptions();
}

}  // namespace qvr
