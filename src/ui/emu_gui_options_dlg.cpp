#include "ui/emu_gui_options_dlg.h"

#include <QAbstractButton>
#include <QPushButton>

#include "emulator/emulator_dialog_ids.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"

namespace qvr {
namespace {

using namespace emu_gui_ids;
using G = GameOptions;

QRect leftColumn(int i) { return QRect(8, 10 + 12 * i, 94, 10); }
QRect rightColumn(int i) { return QRect(104, 10 + 12 * i, 83, 10); }
// The file-name group (DOS build) and the main-window group (Windows build) share one place.
constexpr QRect kBuildGroup(7, 98, 180, 62);
QRect inBuildGroup(int i) { return QRect(15, 110 + 14 * i, 160, 10); }

// Group boxes come before the controls they hold, so that those are drawn over them.
const OptionControl kControls[] = {
    checkRow(kDisableGui, "Disable GUI", leftColumn(0), &G::disableGui),
    checkRow(kClickEntersGui, "Click enters GUI", leftColumn(1), &G::clickEntersGui),
    checkRow(kKeepMenuPositions, "Keep menu positions", leftColumn(2), &G::keepMenuPositions),
    invertedCheckRow(kSaveWindowPositions, "Save window positions", leftColumn(3),
                     &G::dontSaveWindowPositions),
    checkRow(kTransparentMessages, "Transparent messages", leftColumn(4), &G::transparentMessages),
    checkRow(kShowAllExtensions, "Show all extensions", leftColumn(5), &G::showAllExtensions),
    checkRow(kTrapMouseCursor, "Trap mouse cursor", leftColumn(6), &G::trapMouseCursor),
    checkRow(kMouseWrap, "Mouse wrap", rightColumn(0), &G::mouseWrap),
    checkRow(kMouseShadow, "Mouse shadow", rightColumn(1), &G::mouseShadow),
    checkRow(kUseJoypad1, "Use joypad 1", rightColumn(2), &G::useJoypad1),
    choiceRow(kSnowEffect, "Snow effect", rightColumn(3), &G::guiEffect, 1),
    choiceRow(kWaterEffect, "Water effect", rightColumn(4), &G::guiEffect, 2),
    checkRow(kFilteredGui, "Filtered GUI", rightColumn(5), &G::filteredGui),
    checkRow(kWheelMouse, "Wheel mouse", rightColumn(6), &G::wheelMouse),

    groupBoxRow(kFilenameGroup, "Filename display type", kBuildGroup),
    radioRow(kNormal83, "Normal 8.3 format", inBuildGroup(0), &G::filenameDisplay, 0),
    radioRow(kSnesHeaderName, "Snes header name", inBuildGroup(1), &G::filenameDisplay, 1),
    radioRow(kWin95LongFilename, "Win95 long filename", inBuildGroup(2), &G::filenameDisplay, 2),
    groupBoxRow(kMainWindowGroup, "Main Window Options", kBuildGroup),
    checkRow(kAlwaysOnTop, "Always on-top", inBuildGroup(0), &G::alwaysOnTop),
    checkRow(kSaveMainWindowPosition, "Save main window position", inBuildGroup(1),
             &G::saveMainWindowPosition),
    checkRow(kAllowMultipleInstances, "Allow multiple instances", inBuildGroup(2),
             &G::allowMultipleInstances),

    buttonRow(kOk, "OK", {7, 168, 54, 14}),
    buttonRow(kResetToDefault, "Reset to default", {70, 168, 54, 14}),
    buttonRow(kCancel, "Cancel", {133, 168, 54, 14}),
};

}  // namespace

std::span<const OptionControl> CEmuGuiOptionsDlg::controlTable() { return kControls; }

CEmuGuiOptionsDlg::CEmuGuiOptionsDlg(EmulatorBuild build, OptionsMode mode,
                                     const GameOptions& working, const GameOptions& defaults,
                                     QWidget* parent)
    : QDialog(parent), mode_(mode), workingOptions_(working), defaultOptions_(defaults) {
    setWindowTitle("ZSnes GUI Options");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(194), dialogUnitsY(188));
    form_ = std::make_unique<OptionsForm>(this, kControls, workingOptions_,
                                          [this](const OptionControl&) { updateResetButton(); });
    auto* ok = findControl<QPushButton>(this, kOk);
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(findControl<QAbstractButton>(this, kCancel), &QAbstractButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QAbstractButton>(this, kResetToDefault), &QAbstractButton::clicked, this,
            &CEmuGuiOptionsDlg::onResetToDefault);

    for (int id : guiHiddenControls(build)) findControl(this, id)->hide();
    refreshControls();
    findControl(this, kResetToDefault)
        ->setVisible(mode_ == OptionsMode::thisGame &&
                     blockDiffers(workingOptions_, defaultOptions_, kGuiBlock));
}

CEmuGuiOptionsDlg::~CEmuGuiOptionsDlg() = default;

void CEmuGuiOptionsDlg::refreshControls() { form_->showRecord(); }

void CEmuGuiOptionsDlg::updateResetButton() {
    if (mode_ != OptionsMode::thisGame) return;
    findControl(this, kResetToDefault)
        ->setVisible(blockDiffers(workingOptions_, defaultOptions_, kGuiBlock));
}

void CEmuGuiOptionsDlg::onResetToDefault() {
    copyBlock(workingOptions_, defaultOptions_, kGuiBlock);
    refreshControls();
    findControl(this, kResetToDefault)->hide();
}

}  // namespace qvr
