/*
 * Checks the GUI options dialog through its widgets and through the raw bytes of the GameOptions
 * record it edits. Each test builds a dialog from a working record and a defaults record with
 * open, clicks buttons found by control id, and reads workingOptions back. differences compares
 * two records byte by byte, so a click can be shown to change one offset and no other. The
 * kGuiControls table drives the per-control test, and the other tests cover layout, the inverted
 * and shared fields, the reset button and the OK/Cancel result.
 */
#include "ui/emu_gui_options_dlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "emulator/emulator_dialog_ids.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace emu_gui_ids;
constexpr auto kDos = EmulatorBuild::dos;
constexpr auto kWin = EmulatorBuild::windows;

// Reads the record as raw bytes through optionBytes, so every offset in this file is a byte
// position inside GameOptions.
uint8_t byteAt(const GameOptions& options, size_t offset) { return optionBytes(options)[offset]; }

// Returns each offset where the two records differ, in ascending order; an empty vector means the
// records are byte-identical, and one click on Mouse wrap from equal records gives {0x3E}.
std::vector<size_t> differences(const GameOptions& a, const GameOptions& b) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < sizeof(GameOptions); ++i)
        if (byteAt(a, i) != byteAt(b, i)) offsets.push_back(i);
    return offsets;
}

// mode defaults to thisGame, the only mode in which the reset button can appear; working is the
// record the dialog edits, and defaults is what reset compares with and restores.
std::unique_ptr<CEmuGuiOptionsDlg> open(EmulatorBuild build, const GameOptions& working,
                                        const GameOptions& defaults,
                                        OptionsMode mode = OptionsMode::thisGame) {
    return std::make_unique<CEmuGuiOptionsDlg>(build, mode, working, defaults);
}

// Records a test failure naming the id when no button carries it, then returns whatever was found.
QAbstractButton* button(const QWidget& dialog, int id) {
    auto* found = findControl<QAbstractButton>(&dialog, id);
    EXPECT_NE(found, nullptr) << id;
    return found;
}
bool resetShown(const QWidget& dialog) { return !button(dialog, kResetToDefault)->isHidden(); }

// One row per GUI control: the byte it writes, the value that byte holds after a single click on
// the first test's starting record, and which build hides it; with both flags false the control
// shows in both builds.
struct GuiCase {
    int id;
    const char* text;
    size_t offset;
    uint8_t afterClick;  // from a record of zeros with filenameDisplay 3
    bool windowsOnly;
    bool dosOnly;
};
// Snow and Water share offset 0x44 with values 1 and 2, and the three filename radios share 0x47
// with 0, 1 and 2; Normal 8.3 still changes its byte because the starting value 3 selects no
// radio.
const GuiCase kGuiControls[] = {
    {1060, "Disable GUI", 0x4D, 1, false, false},
    {1135, "Click enters GUI", 0x42, 1, false, false},
    {1133, "Keep menu positions", 0x40, 1, false, false},
    {1134, "Save window positions", 0x41, 1, false, false},  // ticked at 0: the click unticks
    {1139, "Transparent messages", 0x45, 1, false, false},
    {1055, "Show all extensions", 0x4E, 1, false, false},
    {1168, "Trap mouse cursor", 0x49, 1, true, false},
    {1131, "Mouse wrap", 0x3E, 1, false, false},
    {1132, "Mouse shadow", 0x3F, 1, false, false},
    {1136, "Use joypad 1", 0x43, 1, false, false},
    {1137, "Snow effect", 0x44, 1, false, false},
    {1138, "Water effect", 0x44, 2, false, false},
    {1140, "Filtered GUI", 0x46, 1, false, false},
    {1167, "Wheel mouse", 0x48, 1, true, false},
    {1142, "Normal 8.3 format", 0x47, 0, false, true},
    {1143, "Snes header name", 0x47, 1, false, true},
    {1144, "Win95 long filename", 0x47, 2, false, true},
    {1173, "Always on-top", 0x4A, 1, true, false},
    {1174, "Save main window position", 0x4B, 1, true, false},
    {1175, "Allow multiple instances", 0x4C, 1, true, false},
};

TEST(EmuGuiOptionsDlg, EveryControlStoresExactlyItsFieldAndShowsByBuild) {
    GameOptions before;
    before.filenameDisplay = 3;  // no radio button selected
    for (EmulatorBuild build : {kDos, kWin}) {
        for (const GuiCase& control : kGuiControls) {
            SCOPED_TRACE(control.text);
            auto dialog = open(build, before, before);
            QAbstractButton* widget = button(*dialog, control.id);
            // A Windows build hides the DOS-only rows and a DOS build hides the Windows-only rows:
            // Trap mouse cursor is skipped under kDos, Normal 8.3 under kWin.
            const bool shown = build == kWin ? !control.dosOnly : !control.windowsOnly;
            EXPECT_EQ(widget->isHidden(), !shown);
            // Hidden rows are checked only for being hidden and are not clicked.
            if (!shown) continue;
            EXPECT_EQ(widget->text(), control.text);
            widget->click();
            // Exactly one offset may appear, so a click that also wrote a neighbouring field would
            // add a second offset and fail here.
            EXPECT_EQ(differences(before, dialog->workingOptions()),
                      std::vector<size_t>{control.offset});
            EXPECT_EQ(byteAt(dialog->workingOptions(), control.offset), control.afterClick);
        }
    }
}

// The DOS filename group and the Windows main-window group occupy the same rectangle, each shown
// only in its own build, and each encloses its three controls.
TEST(EmuGuiOptionsDlg, GroupsShareOnePlaceAndShowByBuild) {
    GameOptions options;
    auto dos = open(kDos, options, options);
    auto win = open(kWin, options, options);
    EXPECT_EQ(dos->size(), QSize(291, 306));
    EXPECT_EQ(dos->windowTitle(), "ZSnes GUI Options");
    auto* filenames = findControl(dos.get(), kFilenameGroup);
    auto* mainWindow = findControl(win.get(), kMainWindowGroup);
    EXPECT_FALSE(filenames->isHidden());
    EXPECT_TRUE(findControl(dos.get(), kMainWindowGroup)->isHidden());
    EXPECT_FALSE(mainWindow->isHidden());
    EXPECT_TRUE(findControl(win.get(), kFilenameGroup)->isHidden());
    EXPECT_EQ(filenames->geometry(), mainWindow->geometry());
    for (int id : {kNormal83, kSnesHeaderName, kWin95LongFilename})
        EXPECT_TRUE(filenames->geometry().contains(findControl(dos.get(), id)->geometry()));
    for (int id : {kAlwaysOnTop, kSaveMainWindowPosition, kAllowMultipleInstances})
        EXPECT_TRUE(mainWindow->geometry().contains(findControl(win.get(), id)->geometry()));
    // The shown controls stand apart inside the dialog.
    std::vector<QRect> taken;
    // Overlap is checked in the control table's own rectangles (row.units), not in the widgets'
    // pixel geometry, and only for rows visible in the DOS build; group rows are skipped because
    // they enclose their members by design.
    for (const ControlRow<GameOptions>& row : CEmuGuiOptionsDlg::controlTable()) {
        if (row.kind == ControlKind::group) continue;
        if (findControl(dos.get(), row.id)->isHidden()) continue;
        EXPECT_TRUE(QRect(0, 0, 194, 188).contains(row.units)) << row.id;
        for (const QRect& other : taken) EXPECT_FALSE(other.intersects(row.units)) << row.id;
        taken.push_back(row.units);
    }
}

TEST(EmuGuiOptionsDlg, RecordShownWithInvertedBoxEffectsAndRadios) {
    GameOptions options;
    // The field is inverted: 0 shows Save window positions ticked, and the click below stores 1.
    options.dontSaveWindowPositions = 0;
    // 3 matches neither effect, so both boxes show unticked and the byte keeps 3 until one of them
    // is clicked.
    options.guiEffect = 3;
    options.filenameDisplay = 1;
    options.wheelMouse = 1;
    auto dialog = open(kDos, options, options);
    EXPECT_TRUE(button(*dialog, kSaveWindowPositions)->isChecked());
    EXPECT_FALSE(button(*dialog, kSnowEffect)->isChecked());
    EXPECT_FALSE(button(*dialog, kWaterEffect)->isChecked());
    EXPECT_TRUE(button(*dialog, kSnesHeaderName)->isChecked());
    EXPECT_TRUE(button(*dialog, kWheelMouse)->isChecked());  // hidden, still shown from the record

    button(*dialog, kSaveWindowPositions)->click();
    EXPECT_EQ(dialog->workingOptions().dontSaveWindowPositions, 1);
    EXPECT_EQ(dialog->workingOptions().guiEffect, 3);  // until an effect is clicked
    // Snow then Water: Water's click stores 2 and unticks Snow, and a second click on Water clears
    // the byte to 0, so both effects can be off at once.
    button(*dialog, kSnowEffect)->click();
    button(*dialog, kWaterEffect)->click();
    EXPECT_EQ(dialog->workingOptions().guiEffect, 2);
    EXPECT_FALSE(button(*dialog, kSnowEffect)->isChecked());
    button(*dialog, kWaterEffect)->click();
    EXPECT_EQ(dialog->workingOptions().guiEffect, 0);
    button(*dialog, kWin95LongFilename)->click();
    EXPECT_EQ(dialog->workingOptions().filenameDisplay, 2);
    EXPECT_FALSE(button(*dialog, kSnesHeaderName)->isChecked());
}

TEST(EmuGuiOptionsDlg, ResetButtonComparesTheGuiBytesInThisGameModeOnly) {
    GameOptions defaults;
    auto dialog = open(kDos, defaults, defaults);
    EXPECT_FALSE(resetShown(*dialog));
    // Ticking and unticking one box brings the byte back to its default and hides the button
    // again, so visibility follows the current bytes, not whether anything was clicked.
    button(*dialog, kMouseWrap)->click();
    EXPECT_TRUE(resetShown(*dialog));
    button(*dialog, kMouseWrap)->click();
    EXPECT_FALSE(resetShown(*dialog));

    // A difference in the settings bytes is not this dialog's.
    GameOptions own = defaults;
    // skipEnter lies outside this dialog's bytes, so a record that differs only there opens with
    // reset hidden.
    own.skipEnter = 1;
    EXPECT_FALSE(resetShown(*open(kDos, own, defaults)));

    own.filteredGui = 1;
    own.trapMouseCursor = 1;
    dialog = open(kWin, own, defaults);
    EXPECT_TRUE(resetShown(*dialog));
    button(*dialog, kResetToDefault)->click();
    EXPECT_FALSE(resetShown(*dialog));
    // Reset restores only the GUI bytes: the one offset still different afterwards is the
    // skipEnter byte set above, which this dialog leaves alone.
    EXPECT_EQ(differences(defaults, dialog->workingOptions()), std::vector<size_t>{0x0E});
    EXPECT_FALSE(button(*dialog, kFilteredGui)->isChecked());

    // In general mode reset stays hidden, both for a record that differs from the defaults and
    // after a click.
    dialog = open(kDos, own, defaults, OptionsMode::general);
    EXPECT_FALSE(resetShown(*dialog));
    button(*dialog, kMouseWrap)->click();
    EXPECT_FALSE(resetShown(*dialog));
}

TEST(EmuGuiOptionsDlg, OkAcceptsCancelAndEscapeReject) {
    GameOptions options;
    auto dialog = open(kDos, options, options);
    dialog->show();
    EXPECT_TRUE(static_cast<QPushButton*>(button(*dialog, kOk))->isDefault());
    button(*dialog, kOk)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    dialog = open(kDos, options, options);
    dialog->show();
    button(*dialog, kCancel)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog = open(kDos, options, options);
    dialog->show();
    // Presetting Accepted makes the check show that Escape sets Rejected, rather than passing on a
    // fresh dialog's initial result.
    dialog->setResult(QDialog::Accepted);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace qvr
