// qvrtool launch, run as a script would run it, with the stand-in emulator.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "app/game_database.h"
#include "app/settings_file.h"
#include "archive/zip_archive.h"
#include "emulator/emulator_fixtures.h"
#include "platform/file_system.h"
#include "platform/single_instance.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/small_disk.h"
#include "support/standin_record.h"
#include "support/standin_runners.h"
#include "tool/kill_points.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

class LaunchTool : public ::testing::Test {
protected:
    // A program folder with qvr.cfg and qvr.dat listing "Hero.smc" (shown by its archive member
    // name "Super Hero") and the DOS stand-in in a folder of its own.
    void SetUp() override {
        for (const char* name : {"home", "emu", "games", "save", "snap"})
            std::filesystem::create_directory(folder.file(name));
        std::filesystem::copy_file(standinPath("dos/ZSNES.EXE"), folder.file("emu/ZSNES.EXE"));
        folder.write("emu/zsnes.cfg", "\r\nFRAMESKIP = 0\r\nSAVEDIRECTORY = " + save() + "\r\n");
        folder.write("emu/zguicfg.dat", std::vector<uint8_t>(13200, 0));
        folder.write("games/Hero.smc", std::string(512, 'R'));

        SettingsFileContents config;
        // Starts from the first-run defaults for home, then overrides the ROM, save and snapshot
        // folders and the emulator path with this test's own.
        applyFirstRunDefaults(home(), config);
        config.settings.romPath = folder.file("games");
        config.settings.saveDirectory = save();
        config.settings.snapshotPath = folder.file("snap");
        config.settings.emulatorExe = folder.file("emu/ZSNES.EXE");
        // With this setting the game is shown by memberName, which is why the first test can
        // launch it by "Super Hero" as well as by its file name.
        config.settings.nameDisplay = NameDisplay::internalName;
        ASSERT_TRUE(writeSettings(folder.file("home/qvr.cfg"), config, 0).ok());
        GameLibrary library;
        auto game = std::make_unique<RomInfo>();
        game->fileName = "Hero.smc";
        game->memberName = "Super Hero";
        game->header.country = 1;
        library.games.push_back(std::move(game));
        ASSERT_TRUE(saveLibrary(folder.file("home/qvr.dat"), library, config.defaultOptions).ok());
        standinDoes("");
    }
    // What the stand-in emulator does when it runs, and where it records it.
    void standinDoes(const std::string& actions) const {
        // The previous ScopedEnvironment is destroyed before the new one is built, so only one set
        // of these variables is in force at a time; standin is mutable so that const helpers such
        // as launch can change it.
        standin.reset();
        standin.emplace(ChildEnvironment{{"QVR_STANDIN_ACTIONS", actions},
                                         {"QVR_STANDIN_RECORD", folder.file("record.txt")}});
    }
    std::string home() const { return folder.file("home"); }
    std::string save() const { return folder.file("save"); }
    std::vector<std::string> namesIn(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        // Sorted, so a test can compare the listing with a fixed vector whatever order the
        // directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }
    ToolProcess launch(const std::string& game, const std::string& actions) const {
        standinDoes(actions);
        // The actions are set first because the emulator that qvrtool starts reads them from the
        // environment; runQvrtool returns only once qvrtool has exited, with its exit code and
        // output.
        return runQvrtool(folder, {"launch", "--home", home(), game});
    }

    TestFolder folder;
    mutable std::optional<ScopedEnvironment> standin;
};

TEST_F(LaunchTool, PlaysTheGameByEitherNameAndReturnsWithTheSaveFilesPacked) {
    // One launch uses a case-changed member name and one a case-changed file name, so matching
    // ignores case for both.
    for (const std::string name : {"super HERO", "hero.SMC"}) {
        const ToolProcess run = launch(name, "imag:bmp,state,srm,exit:3");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, run.out.find(',')), "Hero.smc: emulator exit code 3");
        EXPECT_NE(run.out.find("save files packed"), std::string::npos) << run.out;
        // Packed before the command returned: nothing of the game is left loose.
        EXPECT_TRUE(std::filesystem::exists(folder.file("save/Hero.zip")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("save/Hero.zst")));
        EXPECT_FALSE(std::filesystem::exists(folder.file("save/Hero.srm")));
    }
    // Each run left a snapshot, so after the two runs the second one is numbered 2.
    EXPECT_TRUE(std::filesystem::exists(folder.file("snap/Hero_2.png")));
}

// What a script passes reaches the terminal as the other commands show it: control characters
// as "?".
TEST_F(LaunchTool, NamesFromTheCommandLineAreShownWithoutControlCharacters) {
    // An unknown name gives exit code 3; the escape byte in it is printed as '?' in the message.
    const ToolProcess unknown = launch("Hero\x1b[2J.smc", "");
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(unknown.err, "qvrtool launch: no listed game is named \"Hero?[2J.smc\"\n");
    // The extra argument is rejected with exit code 2 before any game lookup, and only the first
    // line of standard error is compared.
    const ToolProcess extra = runQvrtool(folder, {"launch", "Hero.smc", "\x07more"});
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_EQ(extra.err.substr(0, extra.err.find('\n')),
              "qvrtool launch: unexpected argument \"?more\"");
}

TEST_F(LaunchTool, ExitCodesSayWhatWentWrong) {
    // Exit code 3 means no listed game matches; 2 means a bad command line: no game, --home with
    // no folder after it, or an extra argument.
    EXPECT_EQ(launch("Nobody", "").exitCode, 3);
    EXPECT_EQ(runQvrtool(folder, {"launch"}).exitCode, 2);
    EXPECT_EQ(runQvrtool(folder, {"launch", "--home"}).exitCode, 2);
    EXPECT_EQ(runQvrtool(folder, {"launch", "--home", home(), "Hero.smc", "more"}).exitCode, 2);

    std::filesystem::permissions(folder.file("emu/ZSNES.EXE"), std::filesystem::perms::owner_read);
    const ToolProcess notStarted = launch("Hero.smc", "");
    EXPECT_EQ(notStarted.exitCode, 1);
    EXPECT_NE(notStarted.err.find("could not be started"), std::string::npos);

    // The emulator still cannot be executed here, yet the error names the missing ROM, so the ROM
    // is checked before the emulator is started.
    std::filesystem::remove(folder.file("games/Hero.smc"));
    const ToolProcess missing = launch("Hero.smc", "");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "qvrtool launch: Rom not found! " + folder.file("games/Hero.smc") +
                               "\ncould not be found!\n");

    // Without qvr.dat no game is listed, which gives exit code 3 again rather than a read error.
    std::filesystem::remove(folder.file("home/qvr.dat"));
    EXPECT_EQ(launch("Hero.smc", "").exitCode, 3);

    // --help succeeds and documents the exit codes.
    const ToolProcess help = runQvrtool(folder, {"launch", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
}

// Two launches of one game at once, from the same home or from two homes sharing the save
// folder: the second is refused with exit code 75 and the first keeps every state it saves.
TEST_F(LaunchTool, ASecondLaunchFromTheSameSaveFolderIsRefusedAndNoStateIsLost) {
    // home2 gets copies of both files, so it names the same save folder and the same game as home.
    std::filesystem::create_directory(folder.file("home2"));
    for (const char* name : {"qvr.cfg", "qvr.dat"})
        std::filesystem::copy_file(folder.file(std::string("home/") + name),
                                   folder.file(std::string("home2/") + name));
    // refused and statesLost only feed the figures line printed at the end; the EXPECTs give the
    // verdict.
    int refused = 0, statesLost = 0;
    const int trials = 3;
    for (int trial = 0; trial < trials; ++trial) {
        // Each trial starts with no record and no archive: record.txt appearing again shows that
        // the first emulator is running, and any archive checked later comes from this trial.
        std::filesystem::remove(folder.file("record.txt"));
        std::filesystem::remove(folder.file("save/Hero.zip"));
        standinDoes("state,sleep:600,state");
        // startQvrtool returns with the child's pid and sends its output to files; the test waits
        // for it itself with waitpid below.
        const pid_t first = startQvrtool({"launch", "--home", home(), "Hero.smc"},
                                         folder.file("first.out"), folder.file("first.err"));
        ASSERT_GT(first, 0);
        // Polls every 10 ms, at most 1000 times, so the wait lasts about 10 seconds at most.
        for (int wait = 0; wait < 1000 && !std::filesystem::exists(folder.file("record.txt"));
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(folder.file("record.txt")));

        // Both the same home and a second home sharing the save folder must be refused while the
        // first launch is playing.
        for (const char* other : {"home", "home2"}) {
            const ToolProcess second =
                runQvrtool(folder, {"launch", "--home", folder.file(other), "Hero.smc"});
            EXPECT_EQ(second.exitCode, 75) << other << ": " << second.err;
            refused += second.exitCode == 75;
        }
        int status = 0;
        // Reaps the first launch, whose exit status must be 0 despite the refused launches beside
        // it.
        waitpid(first, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string last = "QVR stand-in state 2 of Hero\n";
        const auto packed = archiveEntries(folder.file("save/Hero.zip"));
        const bool whole = packed && packed->count("Hero.zst") &&
                           packed->at("Hero.zst") == std::vector<uint8_t>(last.begin(), last.end());
        EXPECT_TRUE(whole) << "the state the first launch saved last";
        statesLost += !whole;
    }
    // The help text must list 75 among the exit codes.
    const ToolProcess busy = runQvrtool(folder, {"launch", "--help"});
    EXPECT_NE(busy.out.find("75"), std::string::npos);
    std::printf(
        "[ figures  ] %d trials of two launches at once: %d of %d second launches "
        "refused, %d states lost\n",
        trials, refused, 2 * trials, statesLost);
}

// The window holds its home for as long as it is open: qvrtool's commands that write there wait
// for it to close (exit code 75, nothing changed); those that only read run.
TEST_F(LaunchTool, CommandsThatWriteTheHomeAreRefusedWhileTheWindowHasItOpen) {
    // Kept to prove afterwards that no command changed the database.
    const std::vector<uint8_t> database = folder.read("home/qvr.dat");
    // Holding this lock on home stands for an open window; it is held until the test ends.
    platform::SingleInstanceLock window("QVR window of this test", home());
    ASSERT_TRUE(window.acquired());
    struct Case {
        std::vector<std::string> arguments;
        bool refused;
    };
    // launch, scan and a real compress write to the home and must be refused; a dry-run compress
    // and report only read it and must not exit with 75.
    const std::vector<Case> cases = {
        {{"launch", "--home", home(), "Hero.smc"}, true},
        {{"scan", "--home", home()}, true},
        {{"compress", "--home", home()}, true},
        {{"compress", "--dry-run", "--home", home()}, false},
        {{"report", "--home", home()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        const ToolProcess run = runQvrtool(folder, c.arguments);
        // Only whether the code is 75 is compared, so a command that runs may fail for another
        // reason without failing this test.
        EXPECT_EQ(run.exitCode == 75, c.refused) << run.exitCode << run.err;
        if (c.refused) {
            EXPECT_NE(run.err.find("in use by another QVR"), std::string::npos);
        }
    }
    EXPECT_EQ(folder.read("home/qvr.dat"), database);
    EXPECT_FALSE(std::filesystem::exists(folder.file("record.txt")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("games/Hero.smc"))) << "nothing compressed";
}

TEST_F(LaunchTool, SaveFilesThatCannotBePackedStayLooseWithExitCode5) {
    std::filesystem::remove_all(save());
    std::filesystem::create_directory(save());
    // A 256 KiB disk for the save folder; the 200 KiB file written below takes most of it.
    SmallDisk disk(save(), 256 << 10);
    std::vector<uint8_t> noise(200 << 10);
    unsigned seed = 7;
    // A linear congruential generator with a fixed seed gives the same bytes every run; the bits
    // above the low 16 are cut to a byte, so the file barely compresses.
    for (auto& byte : noise) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    folder.write("save/Hero.cht", noise);
    disk.arm();

    const ToolProcess run = launch("Hero.smc", "srm");

    // Exit code 5: the game was played but its save files stay loose; Hero.cht is untouched, the
    // battery save stays as written and no archive is made.
    EXPECT_EQ(run.exitCode, 5) << run.out << run.err;
    EXPECT_EQ(folder.read("save/Hero.cht"), noise);
    EXPECT_TRUE(std::filesystem::exists(folder.file("save/Hero.srm")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("save/Hero.zip")));
}

// A save folder that fills up while the save archive is unpacked, at every level of free space
// from none to more than enough: the intact archive is never set aside as damaged. Short of
// space the game is not started, the archive stays byte for byte, nothing unpacked is left and
// the exit code and message name the cause.
TEST_F(LaunchTool, AFullSaveFolderNeverSetsAnIntactArchiveAside) {
    std::filesystem::remove_all(save());
    std::filesystem::create_directory(save());
    SmallDisk disk(save(), 1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    // 120 KiB of generated bytes for the state, so unpacking it needs more room than the lowest
    // free levels give.
    std::vector<uint8_t> state(120 << 10);
    unsigned seed = 11;
    for (auto& byte : state) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    // One fixed modification time, passed to both entries.
    const uint32_t someTime = (23u << 9 | 5u << 5 | 6u) << 16;
    const std::string battery(8192, 's');
    {
        ZipWriter zip(folder.file("save/Hero.zip"));
        ASSERT_TRUE(zip.addEntry("Hero.srm", battery.data(), battery.size(), someTime));
        ASSERT_TRUE(zip.addEntry("Hero.zst", state.data(), state.size(), someTime));
        ASSERT_TRUE(zip.close().ok());
    }
    const auto archive = folder.read("save/Hero.zip");
    // Reads each entry into a map by name, with a 1 GiB limit per entry, so archives are compared
    // by content rather than by their bytes.
    const auto entries = [](const std::string& path) {
        std::map<std::string, std::vector<uint8_t>> found;
        UnzipArchive zip(path);
        for (ZipResult at = zip.goToFirst(); at.ok(); at = zip.goToNext())
            zip.readCurrent(found[zip.currentInfo()->name], uint64_t(1) << 30);
        return found;
    };
    const auto held = entries(folder.file("save/Hero.zip"));
    int tried = 0, notStarted = 0, played = 0, setAside = 0;
    // From 0 to 400 KiB free in steps of 8 KiB gives 51 levels, each a fresh launch with the
    // original archive in place.
    for (uint64_t level = 0; level <= (400 << 10); level += 8 << 10) {
        SCOPED_TRACE("free: " + std::to_string(level));
        disk.leaveFree(level);
        const ToolProcess run = launch("Hero.smc", "");
        ++tried;
        const auto names = namesIn(save());
        // Any name containing "damaged" counts as an archive set aside, and the total over all
        // levels must stay 0.
        setAside += int(std::count_if(names.begin(), names.end(), [](const std::string& name) {
            return name.find("damaged") != std::string::npos;
        }));
        // Exit code 6 is the out-of-space refusal: the message carries the system's reason and
        // says that the game was not started.
        if (run.exitCode == 6) {
            ++notStarted;
            EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("the game was not started"), std::string::npos) << run.err;
            // Only the archive and the file named filler remain, so nothing unpacked was left
            // behind.
            EXPECT_EQ(names, (std::vector<std::string>{"Hero.zip", "filler"}));
            EXPECT_EQ(folder.read("save/Hero.zip"), archive);
        } else {
            // Played; its files were packed again, or kept loose beside the untouched archive.
            ++played;
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 5) << run.out << run.err;
            // When the files stayed loose, the archive must not have been rewritten at all.
            if (run.exitCode == 5) {
                EXPECT_EQ(folder.read("save/Hero.zip"), archive);
            }
            EXPECT_EQ(entries(folder.file("save/Hero.zip")), held);
        }
        // What a played level left (a new archive, or files kept loose) goes for the next.
        std::filesystem::remove(folder.file("save/Hero.srm"));
        std::filesystem::remove(folder.file("save/Hero.zst"));
        // Puts back the original archive bytes for the next level.
        folder.write("save/Hero.zip", archive);
    }
    EXPECT_EQ(setAside, 0);
    // More than three levels must have been too small, so the refusal path really runs, and at
    // least one level must have had room to play.
    EXPECT_GT(notStarted, 3);
    EXPECT_GT(played, 0);
    std::printf(
        "[ figures  ] full save folder: %d levels tried, %d not started, %d played, %d "
        "archives set aside\n",
        tried, notStarted, played, setAside);
}

// A link where the save archive goes is replaced itself: the file it names is never written.
TEST_F(LaunchTool, ALinkAtTheSaveArchiveIsReplacedNotFollowed) {
    // The link's target is a file outside the save folder whose text must survive.
    folder.write("victim.zip", "someone else's file");
    std::filesystem::create_symlink(folder.file("victim.zip"), folder.file("save/Hero.zip"));

    const ToolProcess run = launch("Hero.smc", "srm");

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The link has been replaced by a real file, and its target still holds its text.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("save/Hero.zip")));
    const auto kept = folder.read("victim.zip");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's file");
}

TEST_F(LaunchTool, TheDosBuildPlaysThroughDosbox) {
    if (!programInPath("dosbox") || !platform::fileExists(standinPath("dosbox/ZSNES.EXE")))
        GTEST_SKIP() << "needs dosbox and the nasm built stand-in";
    std::filesystem::copy_file(standinPath("dosbox/ZSNES.EXE"), folder.file("emu/ZSNES.EXE"),
                               std::filesystem::copy_options::overwrite_existing);
    // The environment lasts to the end of the test, so the launch below runs dosbox with it.
    ScopedEnvironment dosbox(dosboxEnvironment(folder.file("dosbox-home")));

    const ToolProcess run = launch("Hero.smc", "");

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find(',')), "Hero.smc: emulator exit code 0") << run.out;
    // The DOS program records its command tail in STANDIN.TXT next to itself, with the game given
    // as an upper-case DOS path.
    EXPECT_EQ(readStandinRecord(folder.file("emu/STANDIN.TXT")).commandTail,
              " -1 0 -2 0 E:\\HERO.SMC");
    EXPECT_TRUE(std::filesystem::exists(folder.file("snap/Hero_1.png")));
    // The state the DOS program saved as HERO.ZST was packed.
    EXPECT_TRUE(std::filesystem::exists(folder.file("save/Hero.zip")));
    // No file named HERO.ZST is left loose in the save folder.
    EXPECT_EQ(platform::findFiles(save(), "HERO.ZST").size(), 0u);
}

}  // namespace
}  // namespace qvr::test
