// Pictures of the two emulator settings dialogs in both builds, for the documentation. With
// QVR_SCREENSHOT_DIR set they are written into that folder.
#include <QDir>
#include <QImage>
#include <QTest>

#include "ui/emu_cfg_dlg.h"
#include "ui/emu_gui_options_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

// Options as a user might have them: sound on, a scaled 640x480 mode, a few boxes ticked.
GameOptions typicalOptions() {
    GameOptions options;
    options.sound = options.stereo = options.soundBuffering = 1;
    options.sampleRate = 3;
    options.volume = 75;
    options.videoMode = 14;
    options.scanlines = 1;
    options.scaleToFitScreen = options.vsync = options.newGraphicsEngine = 1;
    options.gammaCorrection = 2;
    options.executePercent = 100;
    options.player1Device = 1;
    options.player2Device = 3;
    options.saveSlots = 4;
    options.soundInterpolation = 1;
    options.lowPassFilter = 2;
    options.autoLoadSaveState = options.fpsAtStart = options.sramCheckAndSave = 1;
    options.mouseWrap = options.filteredGui = 1;
    options.guiEffect = 1;
    options.filenameDisplay = 2;
    options.alwaysOnTop = 1;
    return options;
}

void keep(QWidget& dialog, const QString& name) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    EXPECT_EQ(picture.size(), dialog.size());
    const QString folder = qEnvironmentVariable("QVR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name), "PNG"));
    }
}

TEST(EmulatorDialogsScreenshot, BothModesAndBuilds) {
    const GameOptions options = typicalOptions();
    GameOptions own = options;
    own.forceHiRom = own.forcePalTiming = 1;
    CEmuCfgDlg general(EmulatorBuild::dos, std::nullopt, options, options);
    keep(general, "emulator_options_general.png");
    CEmuCfgDlg game(EmulatorBuild::dos, "Aqua Quest.smc", own, options);
    keep(game, "emulator_options_game.png");
    CEmuCfgDlg windows(EmulatorBuild::windows, "Aqua Quest.smc", own, options);
    keep(windows, "emulator_options_game_windows.png");
    CEmuGuiOptionsDlg guiDos(EmulatorBuild::dos, OptionsMode::thisGame, own, options);
    keep(guiDos, "emulator_gui_options.png");
    CEmuGuiOptionsDlg guiWindows(EmulatorBuild::windows, OptionsMode::general, options, options);
    keep(guiWindows, "emulator_gui_options_windows.png");
}

}  // namespace
}  // namespace qvr
