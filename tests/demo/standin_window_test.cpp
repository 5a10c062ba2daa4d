// The demo's stand-in window, driven as a newcomer plays: its buttons and keys write a state
// and screenshots where and as the emulator writes them, and QVR turns the screenshots into
// the game's snapshots.
#include "demo/standin_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "app/snapshot_conversion.h"
#include "demo/cartridge_title.h"
#include "demo/demo_library.h"
#include "demo/skin_colours.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::test {
namespace {

std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// One application for the process, never destroyed: Qt's own globals are gone by the time
// a static one would be.
QApplication& application() {
    static int argc = 1;
    static char name[] = "test_demo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class StandinWindowTest : public ::testing::Test {
protected:
    StandinWindowTest() {
        application();
        std::filesystem::create_directories(folder.file("emu"));
        std::filesystem::create_directories(folder.file("save"));
        folder.write("emu/zsnesw.cfg",
                     "SOUND = 1\r\nSAVEDIRECTORY = " + folder.file("save") + "\r\n");
        EXPECT_TRUE(demo::writeDemoLibrary(folder.file("games")).ok());
    }

    TestFolder folder;
};

TEST_F(StandinWindowTest, ShowsTheTitleOfEveryKindOfImage) {
    const std::pair<const char*, const char*> cases[] = {
        {"Star Pilot.smc", "STAR PILOT"},
        {"Japan/Cave Blaster.sfc", "CAVE BLASTER"},
        {"Europe/Puzzle Garden.fig", "PUZZLE GARDEN"},
        {"Rally Sprint.zip", "RALLY SPRINT"},
        {"Frog Hop.smz", "FROG HOP"},
        {"Dungeon Quest/DUNGEON.1", "DUNGEON QUEST"},
        {"missing.smc", "missing.smc"},
    };
    for (const auto& [file, title] : cases)
        EXPECT_EQ(demo::cartridgeTitle(folder.file(std::string("games/") + file)), title) << file;
}

TEST_F(StandinWindowTest, ButtonsAndKeysSaveAStateTakeScreenshotsAndQuit) {
    standin::StandinSession session(folder.file("emu"), EmulatorBuild::windows,
                                    folder.file("games/Star Pilot.smc"));
    demo::StandinWindow window(session, "STAR PILOT");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.windowTitle().startsWith("STAR PILOT"));

    QTest::mouseClick(window.saveStateButton(), Qt::LeftButton);
    EXPECT_EQ(text(folder.read("save/Star Pilot.zst")), "QVR stand-in state 1 of Star Pilot\n");
    EXPECT_EQ(window.statusText(), "State saved: Star Pilot.zst");
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(session.statesSaved(), 2);

    QTest::mouseClick(window.screenshotButton(), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_EQ(window.statusText(), "Screenshot taken: IMAG0001.bmp");
    // With QVR_SCREENSHOT set, a picture of the window for the README is written there.
    if (const QString picture = qEnvironmentVariable("QVR_SCREENSHOT"); !picture.isEmpty()) {
        EXPECT_TRUE(window.grab().save(picture, "PNG"));
    }
    const auto bmp = folder.read("save/IMAG0000.bmp");
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // What QVR does with them once the emulator has ended.
    const ScreenshotConversion converted = convertNewScreenshots(
        folder.file("save"), folder.file("snap"), "Star Pilot.smc", SnapImageType::png);
    EXPECT_EQ(converted.converted, 2);
    EXPECT_EQ(converted.notConverted, 0);

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::mouseClick(window.quitButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// The demo's qvr.cfg takes the first-run skin's colours: a scheme of zeros would paint the
// list and the information panel black on black.
TEST_F(StandinWindowTest, TheDemoTakesTheDefaultSkinsColours) {
    const ColourScheme colours = demo::defaultSkinColours();
    for (ColourComponent part : {ColourComponent::GamesList, ColourComponent::Stats})
        EXPECT_FALSE(colours.foreground(part) == colours.background(part)) << int(part);
}

// The options QVR wrote for the game are the ones the stand-in shows it plays with.
TEST_F(StandinWindowTest, ShowsTheSettingsItRead) {
    struct Case {
        std::string settings;
        QString shown;
    };
    const Case cases[] = {
        {"; comment\r\nFRAMESKIP = 2\r\nAUTOFRAMESKIP = 1\r\nSOUND = 1\r\nSOUNDRATE = 3\r\n"
         "VOLUME = 75\r\n",
         "frame skip 2, sound on, volume 75%, sample rate 44100 Hz"},
        {"FRAMESKIP = 0\r\nAUTOFRAMESKIP = 1\r\nSOUND = 0\r\nSOUNDRATE = 4\r\nVOLUME = 0\r\n",
         "frame skip auto, sound off, volume 0%, sample rate 16000 Hz"},
        {"SOUNDRATE = 9\r\n",
         "frame skip not set, sound not set, volume not set, sample rate "
         "not set"},
    };
    for (const Case& c : cases) {
        folder.write("emu/zsnesw.cfg", c.settings);
        standin::StandinSession session(folder.file("emu"), EmulatorBuild::windows,
                                        folder.file("games/Star Pilot.smc"));
        demo::StandinWindow window(session, "STAR PILOT");
        EXPECT_EQ(window.settingsText(), "Settings read: " + c.shown) << c.settings;
    }
}

TEST_F(StandinWindowTest, AFailedWriteIsShownNotHidden) {
    std::filesystem::remove_all(folder.file("save"));
    standin::StandinSession session(folder.file("emu"), EmulatorBuild::windows,
                                    folder.file("games/Star Pilot.smc"));
    demo::StandinWindow window(session, "STAR PILOT");
    window.saveStateButton()->click();
    EXPECT_EQ(window.statusText(),
              "Could not save the state in " + QString::fromStdString(folder.file("save")));
}

}  // namespace
}  // namespace qvr::test
