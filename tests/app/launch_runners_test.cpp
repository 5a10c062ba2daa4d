// Whole launches of the real Windows stand-in through Wine and the real DOS stand-in through
// DOSBox, as a user on Linux plays: the runner is chosen from the executable, every path the
// emulator reads is in its own form, and the save data, history and snapshots come out as a
// launch of the emulator on its own system leaves them. Skipped where Wine, DOSBox or the
// built stand-ins are missing.
#include <filesystem>

#include "app/launch_fixture.h"
#include "emulator/dos_name_swap.h"
#include "emulator/dosbox_runner.h"
#include "emulator/foreign_paths.h"
#include "emulator/runner_choice.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/standin_runners.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

constexpr char kOldState[] = "state A, from before the run";
constexpr char kOldSram[] = "battery save from before the run";

class LaunchThroughRunner : public LaunchFixture {
protected:
    // The real program as the configured emulator, its settings file naming the save folder as
    // QVR stores it.
    void installProgram(const std::string& standin, const std::string& name,
                        const std::string& settingsName, const std::string& guiName) {
        const std::string exe = dir.file("emu/" + name);
        for (const auto& entry : fs::directory_iterator(dir.file("emu"))) fs::remove(entry);
        fs::copy_file(standinPath(standin), exe);
        dir.write("emu/" + settingsName, "FRAMESKIP = 0\r\nSAVEDIRECTORY = " + save() + "\r\n");
        dir.write("emu/" + guiName, std::vector<uint8_t>(kGuiSettingsSize, 0));
        app.settings().emulatorExe = exe;
        app.emulator = detectEmulator(exe);
        app.defaultOptions() = GameOptions{};
        app.defaultOptions().saveSlots = 2;
        readEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(), messages);
    }

    // The game's save archive holds a state and a battery save from an earlier run.
    void archiveOf(const std::string& stem) {
        writeZip(saveFile(stem + ".zip"), {{stem + ".zst", kOldState}, {stem + ".srm", kOldSram}});
    }

    // The save archive after the run: the stand-in's state current, the old one the newest
    // of the history, the battery save kept, all under the game's own name; nothing loose.
    void expectPackedUnderOwnName(const std::string& stem, const std::string& newState) {
        EXPECT_EQ(readZip(saveFile(stem + ".zip")), (ZipContents{{stem + ".zst", newState},
                                                                 {stem + ".zs1", kOldState},
                                                                 {stem + ".srm", kOldSram}}));
        std::vector<std::string> expected = {stem + ".zip"};
        EXPECT_EQ(namesIn(save()), expected);
    }

    std::string settingsText(const std::string& name) const {
        return readText(dir.file("emu/" + name));
    }
};

bool wineReady() {
    return programInPath("wine") && platform::fileExists(standinPath("wine/ZSNESW.EXE"));
}

bool dosboxReady() {
    return programInPath("dosbox") && platform::fileExists(standinPath("dosbox/ZSNES.EXE"));
}

// Wine with a prefix of the test's own, no display and no dialog; its wineserver is ended
// afterwards.
class WineSession {
public:
    explicit WineSession(const TestFolder& dir)
        : environment_(wineEnvironment(dir.path())), scope_(environment_) {}
    ~WineSession() { stopWineServer(environment_); }

private:
    ChildEnvironment environment_;
    ScopedEnvironment scope_;
};

TEST_F(LaunchThroughRunner, TheWindowsBuildPlaysThroughWineWithItsPathsOnDriveZ) {
    if (!wineReady()) GTEST_SKIP() << "needs wine and the MinGW-w64 built stand-in";
    WineSession wine(dir);
    installProgram("wine/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", "zguicfgw.dat");
    ASSERT_EQ(app.emulator.build, EmulatorBuild::windows);
    const std::string name = "Spiel 'Zwei' Äö ゲーム [!].smc";
    const std::string stem = "Spiel 'Zwei' Äö ゲーム [!]";
    RomInfo& game = addGame(name, "Sub Folder");
    archiveOf(stem);
    dir.write("save/IMAG0000.PNG", "taken earlier");
    ScopedEnvironment exitCode(ChildEnvironment{{"QVR_STANDIN_EXIT", "3"}});

    const Launched launched = launch(&game, "");

    ASSERT_EQ(launched.result.outcome, LaunchOutcome::played) << messages.shown.size();
    EXPECT_EQ(launched.result.exitCode, 3);
    EXPECT_TRUE(messages.shown.empty());
    const StandinRecord record = readStandinRecord(dir.file("emu/standin_args.txt"));
    EXPECT_EQ(record.workingFolder, wineDrivePath(dir.file("emu")));
    EXPECT_EQ(record.saveDirectory, wineDrivePath(save()));
    EXPECT_TRUE(record.commandLine.ends_with(
        " \"" + wineDrivePath(dir.file("games/Sub Folder/" + name)) + "\""))
        << record.commandLine;
    // The new screenshot became the game's snapshot; the older one is back, unconverted.
    EXPECT_EQ(launched.result.snapshotsConverted, 1);
    EXPECT_TRUE(fs::exists(dir.file("snap/" + stem + "_1.png")));
    EXPECT_EQ(readText(saveFile("IMAG0000.PNG")), "taken earlier");
    fs::remove(saveFile("IMAG0000.PNG"));
    expectPackedUnderOwnName(stem, standinState(1, stem));
    // Between runs the emulator's settings name the save folder as the program reads it.
    EXPECT_NE(settingsText("zsnesw.cfg").find("SAVEDIRECTORY = " + wineDrivePath(save()) + "\r\n"),
              std::string::npos);
}

TEST_F(LaunchThroughRunner, ARunHandedOnByWineLastsUntilTheEmulatorItselfHasEnded) {
    if (!wineReady()) GTEST_SKIP() << "needs wine and the MinGW-w64 built stand-in";
    WineSession wine(dir);
    installProgram("wine/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", "zguicfgw.dat");
    // `wine start` hands the program on and returns at once.
    dir.write("home/" + std::string(kRunnerSettingsFileName), "[wine]\narguments=start /unix\n");
    RomInfo& game = addGame("Hero.smc");
    ScopedEnvironment playing(ChildEnvironment{{"QVR_STANDIN_SLEEP", "1500"}});

    const Launched launched = launch(&game, "");

    ASSERT_EQ(launched.result.outcome, LaunchOutcome::played);
    // Had the launch returned with `start`, nothing would have been converted or packed.
    EXPECT_EQ(launched.result.snapshotsConverted, 1);
    EXPECT_GE(waiter.calls, 1500 / 30 / 2);
    EXPECT_EQ(readZip(saveFile("Hero.zip")), (ZipContents{{"Hero.zst", standinState(1, "Hero")}}));
}

TEST_F(LaunchThroughRunner, AMissingWineOrDosboxIsNamedWithItsPackageAndNothingIsDone) {
    struct Case {
        std::string stub;
        std::string section;
        std::string package;
    };
    for (const Case& c : std::vector<Case>{{std::string(kWindowsStub), "wine", "\"wine\""},
                                           {"DOS stub", "dosbox", "\"dosbox\""}}) {
        SCOPED_TRACE(c.section);
        const bool windows = c.section == "wine";
        installProgram("win/ZSNESW.EXE", windows ? "ZSNESW.EXE" : "ZSNES.EXE",
                       windows ? "zsnesw.cfg" : "zsnes.cfg", "gui.dat");
        app.emulator = detectEmulator(
            dir.write(windows ? "emu/ZSNESW.EXE" : "emu/ZSNES.EXE", executableImage(c.stub)));
        dir.write("home/" + std::string(kRunnerSettingsFileName),
                  "[" + c.section + "]\nprogram=" + dir.file("nowhere/runner") + "\n");
        RomInfo& game = addGame("Hero.smc");
        archiveOf("Hero");
        messages.shown.clear();

        const Launched launched = launch(&game, "");

        EXPECT_EQ(launched.result.outcome, LaunchOutcome::emulatorNotStarted);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, "Emulator not started!");
        EXPECT_NE(messages.shown[0].text.find("Debian package " + c.package), std::string::npos)
            << messages.shown[0].text;
        // Not even the save archive was unpacked.
        EXPECT_EQ(namesIn(save()), std::vector<std::string>{"Hero.zip"});
        fs::remove(saveFile("Hero.zip"));
    }
}

// DOSBox without a window, sound or a configuration of the user's.
class DosBoxSession {
public:
    explicit DosBoxSession(const TestFolder& dir) : scope_(dosboxEnvironment(dir.file("home"))) {}

private:
    ScopedEnvironment scope_;
};

TEST_F(LaunchThroughRunner, TheDosBuildPlaysThroughDosboxUnderAShortAliasAndKeepsTheGamesNames) {
    if (!dosboxReady()) GTEST_SKIP() << "needs dosbox and the nasm built stand-in";
    DosBoxSession dosbox(dir);
    installProgram("dosbox/ZSNES.EXE", "ZSNES.EXE", "ZSNES.CFG", "ZGUICFG.DAT");
    ASSERT_EQ(app.emulator.build, EmulatorBuild::dos);
    const std::string stem = "Super Mario World (U) [!]";
    RomInfo& game = addGame(stem + ".smc");
    archiveOf(stem);
    // Another game's state already has the first alias: the run takes the next.
    dir.write("save/SUPERM~1.ZST", "the state of SUPERM~1.SMC");

    const Launched launched = launch(&game, "");

    ASSERT_EQ(launched.result.outcome, LaunchOutcome::played) << messages.shown.size();
    EXPECT_TRUE(messages.shown.empty());
    const StandinRecord record = readStandinRecord(dir.file("emu/STANDIN.TXT"));
    EXPECT_EQ(record.workingFolder, "C:\\");
    EXPECT_EQ(record.saveDirectory, "D:\\");
    // The player device switches, then the ROM under its alias on the drive of its own.
    EXPECT_EQ(record.commandTail, " -1 0 -2 0 E:\\SUPERM~2.SMC");
    EXPECT_EQ(launched.result.snapshotsConverted, 1);
    EXPECT_TRUE(fs::exists(dir.file("snap/" + stem + "_1.png")));
    EXPECT_EQ(readText(saveFile("SUPERM~1.ZST")), "the state of SUPERM~1.SMC");
    fs::remove(saveFile("SUPERM~1.ZST"));
    // The state the emulator saved as SUPERM~2.ZST is the game's own now.
    expectPackedUnderOwnName(stem, standinState(1, "SUPERM~2"));
    EXPECT_FALSE(fs::exists(dosNameJournalPath(app.programFolder)));
    EXPECT_NE(settingsText("ZSNES.CFG").find("SAVEDIRECTORY = D:\\\r\n"), std::string::npos);
}

TEST_F(LaunchThroughRunner, ADosRunKilledHalfWayIsUndoneByTheNextLaunch) {
    if (!dosboxReady()) GTEST_SKIP() << "needs dosbox and the nasm built stand-in";
    DosBoxSession dosbox(dir);
    installProgram("dosbox/ZSNES.EXE", "ZSNES.EXE", "ZSNES.CFG", "ZGUICFG.DAT");
    const std::string stem = "The Legend of Zelda";
    RomInfo& game = addGame(stem + ".sfc");
    // What a killed run leaves: its journal, the game's files under the alias and one the
    // emulator wrote.
    dir.write("save/The Legend of Zelda.srm", kOldSram);
    swapToAlias(dosNameJournalPath(app.programFolder), save(), stem + ".sfc", "THELEG~1.SFC");
    dir.write("save/THELEG~1.zst", kOldState);
    ASSERT_EQ(namesIn(save()), (std::vector<std::string>{"THELEG~1.srm", "THELEG~1.zst"}));

    const Launched launched = launch(&game, "");

    ASSERT_EQ(launched.result.outcome, LaunchOutcome::played);
    EXPECT_EQ(readStandinRecord(dir.file("emu/STANDIN.TXT")).commandTail,
              " -1 0 -2 0 E:\\THELEG~1.SFC");
    expectPackedUnderOwnName(stem, standinState(1, "THELEG~1"));
}

}  // namespace
}  // namespace qvr::test
