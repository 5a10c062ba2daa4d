// A launch from the window with the stand-in emulator: the run leaves a screenshot, and back in
// the window the preview shows it as the game's first snapshot, with the focus on the list.
#include <stdlib.h>

#include <QMouseEvent>
#include <QWindow>
#include <filesystem>

#include "support/scoped_environment.h"
#include "support/standin_record.h"
#include "window_with_games.h"

namespace qvr {
namespace {

class WindowLaunchTest : public test::WindowWithGames {
protected:
    WindowLaunchTest() {
        home.write("GAMES/A.smc", std::string(1024, 'R'));
        platform::createFolder(home.file("SAVE"));
        const std::string exe = home.file("emu/ZSNES.EXE");
        std::filesystem::create_directories(home.file("emu"));
        std::filesystem::copy_file(test::standinPath("dos/ZSNES.EXE"), exe);
        home.write("emu/zsnes.cfg",
                   "FRAMESKIP = 0\r\nSAVEDIRECTORY = " + home.file("SAVE") + "\r\n");
        home.write("emu/zguicfg.dat", std::vector<uint8_t>(13200, 0));
        config.settings.emulatorExe = exe;
        standinDoes("");
    }
    // What the stand-in emulator does when it runs, and where it records it.
    void standinDoes(const std::string& actions) {
        standin.reset();
        standin.emplace(test::ChildEnvironment{{"QVR_STANDIN_ACTIONS", actions},
                                               {"QVR_STANDIN_RECORD", home.file("record.txt")}});
    }
    std::optional<test::ScopedEnvironment> standin;
    bool showsNoSnapshot() { return window->findChild<PreviewController*>()->showsNoSnapshot(); }
};

TEST_F(WindowLaunchTest, BackFromARunThePreviewShowsTheNewSnapshot) {
    standinDoes("imag:bmp,sleep:200");
    start();
    ASSERT_TRUE(waitForPreview({256, 223}));
    ASSERT_TRUE(showsNoSnapshot());

    QTest::keyClick(gameList(), Qt::Key_Return);

    EXPECT_TRUE(test::readStandinRecord(home.file("record.txt")).found);
    EXPECT_TRUE(platform::resolvePath(home.file("SNAP/A_1.png")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !showsNoSnapshot(); }, test::kPatience));
    EXPECT_EQ(window->appState().lastLaunchedIndex, 0);
    EXPECT_EQ(window->focusWidget(), gameList());
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qvr
