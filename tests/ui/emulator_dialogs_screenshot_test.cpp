// Pictures of the two emulator settings dialogs in both builds, for the documentation: each is
// checked to be drawn, and each build and mode to look different. With QVR_SCREENSHOT_DIR set
// they are written into that folder.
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

QImage keep(QWidget& dialog, const QString& name) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    EXPECT_GT(picture.width(), 200) << name.toStdString();
    EXPECT_GT(picture.height(), 100) << name.toStdString();
    // Every box, caption and button drawn: far more than the few colours of an empty dialog.
    EXPECT_GT(test::colourCount(picture), 8) << name.toStdString();
    const QString folder = qEnvironmentVariable("QVR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name), "PNG"));
    }
    return picture;
}

TEST(EmulatorDialogsScreenshot, BothModesAndBuilds) {
    const GameOptions options = typicalOptions();
    GameOptions own = options;
    own.forceHiRom = own.forcePalTiming = 1;
    CEmuCfgDlg general(EmulatorBuild::dos, std::nullopt, options, options);
    const QImage generalPicture = keep(general, "emulator_options_general.png");
    CEmuCfgDlg game(EmulatorBuild::dos, "Aqua Quest.smc", own, options);
    const QImage gamePicture = keep(game, "emulator_options_game.png");
    CEmuCfgDlg windows(EmulatorBuild::windows, "Aqua Quest.smc", own, options);
    const QImage windowsPicture = keep(windows, "emulator_options_game_windows.png");
    CEmuGuiOptionsDlg guiDos(EmulatorBuild::dos, OptionsMode::thisGame, own, options);
    const QImage guiDosPicture = keep(guiDos, "emulator_gui_options.png");
    CEmuGuiOptionsDlg guiWindows(EmulatorBuild::windows, OptionsMode::general, options, options);
    const QImage guiWindowsPicture = keep(guiWindows, "emulator_gui_options_windows.png");
    // The game's own options and the other build show other boxes and values.
    EXPECT_TRUE(gamePicture != generalPicture);
    EXPECT_TRUE(windowsPicture != gamePicture);
    EXPECT_TRUE(guiWindowsPicture != guiDosPicture);
}

}  // namespace
}  // namespace qvr
