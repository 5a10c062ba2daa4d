/*
 * Tests how the general options follow the installed emulator: at start-up refreshDefaultOptions
 * reads the current build's text and GUI files over what qvr.cfg kept, clears stale leftovers and
 * restores save names left under DOS aliases; resetDefaultOptionsForNewEmulator starts over from a
 * default GameOptions; writeSaveDirectoryToEmulator changes only the current build's text file.
 */
#include "app/default_options.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "emulator/dos_name_swap.h"
#include "emulator/emulator_fixtures.h"
#include "model/rom_info.h"
#include "platform/file_system.h"
#include "support/file_age.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::asText;
using test::RecordingMessages;
using test::TestFolder;

// Two installed emulators: a Windows build in "win" and a DOS build in "dos".
class DefaultOptionsLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("win/zsnesw.exe", test::executableImage(test::kWindowsStub));
        dir.write("win/zsnesw.cfg", "; c\r\nVOLUME=60\r\nSAVEDIRECTORY=old\r\n");
        // A zero-filled GUI file with two flags set, so values read from it can be told apart from
        // defaults.
        std::vector<uint8_t> gui(13200, 0);
        gui[3] = 1;      // mouseWrap
        gui[13080] = 1;  // alwaysOnTop, Windows build only
        dir.write("win/zguicfgw.dat", gui);
        dir.write("dos/zsnes.exe", test::executableImage(""));
        dir.write("dos/zsnes.cfg", "; c\r\nVIDEOMODE=4\r\n");

        // Only the Windows build is selected, so the DOS files show what stays untouched until the
        // executable changes.
        state.settings().emulatorExe = dir.file("win/zsnesw.exe");
        state.settings().saveDirectory = "/New Saves";
        // Each value differs from the emulator files or has no key there, so the assertions show
        // which source won.
        GameOptions& d = state.defaultOptions();  // as loaded from qvr.cfg
        d.saveSlots = 5;
        d.gammaCorrection = 3;
        d.forceHiRom = 1;
        d.videoMode = 9;
        d.volume = 10;
    }

    TestFolder dir;
    AppState state;
    RecordingMessages messages;
};

// What a launch killed while writing the emulator's files left beside them goes at start-up,
// once stale; a file that only looks like ours stays.
TEST_F(DefaultOptionsLifecycle, StartUpClearsStaleLeftoversInTheEmulatorsFolder) {
    dir.write("win/.zsnesw.cfg.a1b2c3.qvrtmp", "half a settings file");
    dir.write("win/zsnesw.cfg.qvrtmp", "the user's");
    // Only the hidden, suffixed name is made old; if aging fails the test stops, because a fresh
    // leftover would be kept and prove nothing.
    ASSERT_TRUE(test::makeOld(dir.file("win/.zsnesw.cfg.a1b2c3.qvrtmp")));
    refreshDefaultOptions(state, messages);
    EXPECT_FALSE(platform::fileExists(dir.file("win/.zsnesw.cfg.a1b2c3.qvrtmp")));
    EXPECT_TRUE(platform::fileExists(dir.file("win/zsnesw.cfg.qvrtmp")));
}

TEST_F(DefaultOptionsLifecycle, StartUpRefreshesWhatTheEmulatorFilesHold) {
    refreshDefaultOptions(state, messages);
    EXPECT_EQ(state.emulator.build, EmulatorBuild::windows);
    EXPECT_EQ(state.emulator.folder, dir.file("win"));
    const GameOptions& d = state.defaultOptions();
    EXPECT_EQ(d.volume, 60);
    EXPECT_EQ(d.mouseWrap, 1);
    EXPECT_EQ(d.alwaysOnTop, 1);
    EXPECT_EQ(d.videoMode, 9);  // no VIDEOMODE key in the file
    EXPECT_EQ(d.saveSlots, 5);  // QVR's own and the switches stay as qvr.cfg had them
    EXPECT_EQ(d.gammaCorrection, 3);
    EXPECT_EQ(d.forceHiRom, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DefaultOptionsLifecycle, NewEmulatorStartsFromZero) {
    refreshDefaultOptions(state, messages);
    state.settings().emulatorExe = dir.file("dos/zsnes.exe");
    // The switch drops both the refreshed Windows values and qvr.cfg's own, leaving only VIDEOMODE
    // from zsnes.cfg over a default GameOptions.
    resetDefaultOptionsForNewEmulator(state, messages);
    EXPECT_EQ(state.emulator.build, EmulatorBuild::dos);
    EXPECT_EQ(state.emulator.folder, dir.file("dos"));
    GameOptions expected;
    expected.videoMode = 4;
    EXPECT_TRUE(sameOptions(state.defaultOptions(), expected));
}

TEST_F(DefaultOptionsLifecycle, SaveFolderGoesIntoTheCurrentEmulatorsTextFileOnly) {
    refreshDefaultOptions(state, messages);
    const std::vector<uint8_t> gui = dir.read("win/zguicfgw.dat");
    writeSaveDirectoryToEmulator(state, messages);
    // The rewrite upper-cases the comment line and puts a space after each '=', and the new save
    // folder replaces SAVEDIRECTORY=old.
    EXPECT_EQ(asText(dir.read("win/zsnesw.cfg")),
              "; C\r\nVOLUME= 60\r\nSAVEDIRECTORY= /New Saves\r\n");
    EXPECT_EQ(dir.read("win/zguicfgw.dat"), gui);
    EXPECT_EQ(asText(dir.read("dos/zsnes.cfg")), "; c\r\nVIDEOMODE=4\r\n");
}

TEST_F(DefaultOptionsLifecycle, StartUpGivesSaveFilesLeftUnderADosAliasTheirNamesBack) {
    // The journal path is built from this folder, so programFolder must point here for start-up to
    // find it.
    state.programFolder = dir.path();
    state.settings().saveDirectory = dir.file("saves");
    dir.write("saves/Long Game Name.srm", "battery");
    // Leaves the save file under the alias's stem, with the journal recording the pair, as a
    // launch that never swapped back would.
    swapToAlias(dosNameJournalPath(dir.path()), dir.file("saves"), "Long Game Name.smc",
                "LONGGA~1.SMC");
    ASSERT_EQ(asText(dir.read("saves/LONGGA~1.srm")), "battery");
    refreshDefaultOptions(state, messages);
    EXPECT_EQ(asText(dir.read("saves/Long Game Name.srm")), "battery");
    EXPECT_FALSE(platform::fileExists(dosNameJournalPath(dir.path())));
}

}  // namespace
}  // namespace qvr
