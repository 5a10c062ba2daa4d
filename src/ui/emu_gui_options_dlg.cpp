/*
 * Builds the GUI options dialog from a static row table in the same way as the settings dialog: a
 * ControlTable creates the controls and stores every edit into a working copy of GameOptions.
 * Controls that do not belong to the build are hidden once in the constructor. Each edit only
 * re-evaluates the reset button, which is shown in This Game mode while the GUI block differs from
 * the defaults. The opener reads workingOptions() after acceptance.
 */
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
using K = ControlKind;
using Row = ControlRow<GameOptions>;

// The rows are 12 units apart and 10 high, so leftColumn(6) is (8, 82, 94, 10) and ends at 92,
// above the build group at 98.
QRect leftColumn(int i) { return QRect(8, 10 + 12 * i, 94, 10); }
// Starts at 104, two units right of where the left column ends (8 + 94 = 102).
QRect rightColumn(int i) { return QRect(104, 10 + 12 * i, 83, 10); }
// The file-name group (DOS build) and the main-window group (Windows build) share one place.
constexpr QRect kBuildGroup(7, 98, 180, 62);
// inBuildGroup(2) is (15, 138, 160, 10), which ends at 148, inside the group that ends at 160.
QRect inBuildGroup(int i) { return QRect(15, 110 + 14 * i, 160, 10); }

// Group boxes come before the controls they hold, so that those are drawn over them.
const Row kRows[] = {
    {kDisableGui, K::check, "Disable GUI", leftColumn(0), controlField<&G::disableGui>()},
    {kClickEntersGui, K::check, "Click enters GUI", leftColumn(1),
     controlField<&G::clickEntersGui>()},
    {kKeepMenuPositions, K::check, "Keep menu positions", leftColumn(2),
     controlField<&G::keepMenuPositions>()},
    {kSaveWindowPositions, K::invertedCheck, "Save window positions", leftColumn(3),
     controlField<&G::dontSaveWindowPositions>()},
    {kTransparentMessages, K::check, "Transparent messages", leftColumn(4),
     controlField<&G::transparentMessages>()},
    {kShowAllExtensions, K::check, "Show all extensions", leftColumn(5),
     controlField<&G::showAllExtensions>()},
    {kTrapMouseCursor, K::check, "Trap mouse cursor", leftColumn(6),
     controlField<&G::trapMouseCursor>()},
    {kMouseWrap, K::check, "Mouse wrap", rightColumn(0), controlField<&G::mouseWrap>()},
    {kMouseShadow, K::check, "Mouse shadow", rightColumn(1), controlField<&G::mouseShadow>()},
    {kUseJoypad1, K::check, "Use joypad 1", rightColumn(2), controlField<&G::useJoypad1>()},
    {kSnowEffect,
     K::choice,
     "Snow effect",
     rightColumn(3),
     controlField<&G::guiEffect>(),
     {.value = 1}},
    {kWaterEffect,
     K::choice,
     "Water effect",
     rightColumn(4),
     controlField<&G::guiEffect>(),
     {.value = 2}},
    {kFilteredGui, K::check, "Filtered GUI", rightColumn(5), controlField<&G::filteredGui>()},
    {kWheelMouse, K::check, "Wheel mouse", rightColumn(6), controlField<&G::wheelMouse>()},

    {kFilenameGroup, K::group, "Filename display type", kBuildGroup},
    {kNormal83,
     K::radio,
     "Normal 8.3 format",
     inBuildGroup(0),
     controlField<&G::filenameDisplay>(),
     {.value = 0}},
    {kSnesHeaderName,
     K::radio,
     "Snes header name",
     inBuildGroup(1),
     controlField<&G::filenameDisplay>(),
     {.value = 1}},
    {kWin95LongFilename,
     K::radio,
     "Win95 long filename",
     inBuildGroup(2),
     controlField<&G::filenameDisplay>(),
     {.value = 2}},
    {kMainWindowGroup, K::group, "Main Window Options", kBuildGroup},
    {kAlwaysOnTop, K::check, "Always on-top", inBuildGroup(0), controlField<&G::alwaysOnTop>()},
    {kSaveMainWindowPosition, K::check, "Save main window position", inBuildGroup(1),
     controlField<&G::saveMainWindowPosition>()},
    {kAllowMultipleInstances, K::check, "Allow multiple instances", inBuildGroup(2),
     controlField<&G::allowMultipleInstances>()},

    {kOk, K::button, "OK", {7, 168, 54, 14}},
    {kResetToDefault, K::button, "Reset to default", {70, 168, 54, 14}},
    {kCancel, K::button, "Cancel", {133, 168, 54, 14}},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const ControlRow<GameOptions>> CEmuGuiOptionsDlg::controlTable() { return kRows; }

CEmuGuiOptionsDlg::CEmuGuiOptionsDlg(EmulatorBuild build, OptionsMode mode,
                                     const GameOptions& working, const GameOptions& defaults,
                                     QWidget* parent)
    : QDialog(parent), mode_(mode), workingOptions_(working), defaultOptions_(defaults) {
    setWindowTitle("ZSnes GUI Options");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(194), dialogUnitsY(188));
    table_ = std::make_unique<ControlTable<GameOptions>>(this, kRows);
    // No rule here depends on which field changed, so the row is ignored and only the reset button
    // is updated.
    table_->storeChangesInto(workingOptions_, [this](const Row&) { updateResetButton(); });
    pressDefaultOnEnter(this);
    auto* ok = findControl<QPushButton>(this, kOk);
    ok->setDefault(true);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(findControl<QAbstractButton>(this, kCancel), &QAbstractButton::clicked, this,
            &QDialog::reject);
    connect(findControl<QAbstractButton>(this, kResetToDefault), &QAbstractButton::clicked, this,
            &CEmuGuiOptionsDlg::onResetToDefault);

    // Hiding comes before the record is shown. The file-name and main-window groups share
    // kBuildGroup, so they would overlap if both stayed visible.
    for (int id : guiHiddenControls(build)) findControl(this, id)->hide();
    refreshControls();
    // Set explicitly because updateResetButton does nothing in General mode; there the button
    // starts hidden and stays hidden.
    findControl(this, kResetToDefault)
        ->setVisible(mode_ == OptionsMode::thisGame &&
                     blockDiffers(workingOptions_, defaultOptions_, kGuiBlock));
}

CEmuGuiOptionsDlg::~CEmuGuiOptionsDlg() = default;

void CEmuGuiOptionsDlg::refreshControls() { table_->show(workingOptions_); }

// Only kGuiBlock is compared, so differences in the settings block do not show this button.
void CEmuGuiOptionsDlg::updateResetButton() {
    if (mode_ != OptionsMode::thisGame) return;
    findControl(this, kResetToDefault)
        ->setVisible(blockDiffers(workingOptions_, defaultOptions_, kGuiBlock));
}

// Only kGuiBlock is copied; the rest of the working record, which belongs to the settings dialog,
// is kept.
void CEmuGuiOptionsDlg::onResetToDefault() {
    copyBlock(workingOptions_, defaultOptions_, kGuiBlock);
    refreshControls();
    findControl(this, kResetToDefault)->hide();
}

}  // namespace qvr
