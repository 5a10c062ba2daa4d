// A launch killed at any moment (the emulator runs on to its own end) leaves each of the
// emulator's settings files whole, as it was, as the game's options made it or as restored
// afterwards, and the game's save data whole, loose or packed; what killed launches leave
// behind is cleared by a later one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "app/default_options.h"
#include "app/game_database.h"
#include "app/settings_file.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "library/scan_fixtures.h"
#include "support/scoped_environment.h"
#include "support/standin_record.h"
#include "tool/kill_points.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct EmulatorBuildFiles {
    const char* standin;  // below the stand-ins' folder
    const char* settings;
    const char* guiSettings;
};

constexpr EmulatorBuildFiles kDosBuild{"dos/ZSNES.EXE", "zsnes.cfg", "zguicfg.dat"};
constexpr EmulatorBuildFiles kWindowsBuild{"win/ZSNESW.EXE", "zsnesw.cfg", "zguicfgw.dat"};

class KilledLaunch : public ::testing::Test {
protected:
    // QVR's home listing Hero.smc with options of its own, which the launch writes into the
    // emulator's files before the run and replaces with the general ones after it.
    void SetUp() override {
        for (const char* name : {"home", "games", "save", "snap", "emu"})
            fs::create_directory(folder.file(name));
        folder.write("games/Hero.smc", std::string(512, 'R'));
        applyFirstRunDefaults(folder.file("home"), config);
        config.settings.romPath = folder.file("games");
        config.settings.saveDirectory = folder.file("save");
        config.settings.snapshotPath = folder.file("snap");
        GameLibrary library;
        auto game = std::make_unique<RomInfo>();
        game->fileName = "Hero.smc";
        game->header.country = 1;
        game->options = std::make_unique<GameOptions>(config.defaultOptions);
        game->options->frameskip = 5;
        game->options->fpsAtStart = 1;
        library.games.push_back(std::move(game));
        ASSERT_TRUE(saveLibrary(folder.file("home/qvr.dat"), library, config.defaultOptions).ok());
        standinDoes("");
    }

    // What the stand-in emulator does when it runs, and where it records it.
    void standinDoes(const std::string& actions) {
        standin.reset();
        standin.emplace(ChildEnvironment{{"QVR_STANDIN_ACTIONS", actions},
                                         {"QVR_STANDIN_RECORD", folder.file("record.txt")}});
    }
    std::optional<ScopedEnvironment> standin;

    // The emulator of `build` in emu/ with its files as a user left them.
    void useEmulator(const EmulatorBuildFiles& build) {
        fs::remove_all(folder.file("emu"));
        fs::create_directory(folder.file("emu"));
        const std::string executable =
            folder.file("emu/" + fs::path(build.standin).filename().string());
        fs::copy_file(standinPath(build.standin), executable);
        original = {
            {build.settings,
             toBytes("\r\nFRAMESKIP = 0\r\nSAVEDIRECTORY = " + folder.file("save") + "\r\n")},
            {build.guiSettings, Bytes(13000, 0)}};
        config.settings.emulatorExe = executable;
        ASSERT_TRUE(writeSettings(folder.file("home/qvr.cfg"), config, 0).ok());
        restoreEmulatorFiles();
    }
    void restoreEmulatorFiles() const {
        for (const auto& [name, bytes] : original) folder.write("emu/" + name, bytes);
    }
    static Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

    std::vector<std::string> launchArguments() const {
        return {"launch", "--home", folder.file("home"), "Hero.smc"};
    }
    // A whole launch, timed.
    KillClock::duration launched() const {
        const auto started = KillClock::now();
        const ToolProcess run = runQvrtool(output, launchArguments());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return KillClock::now() - started;
    }

    TestFolder folder;
    TestFolder output;
    SettingsFileContents config;
    std::map<std::string, Bytes> original;  // the emulator's files by name
};

TEST_F(KilledLaunch, LeavesEachEmulatorSettingsFileWholeInOneOfItsStates) {
    struct FileStates {
        Bytes original, game, restored;
        int kept[3] = {0, 0, 0};  // kills that left each of them
    };
    for (const EmulatorBuildFiles& build : {kDosBuild, kWindowsBuild}) {
        SCOPED_TRACE(build.settings);
        useEmulator(build);
        // The game's files are caught while the emulator runs, the restored ones after it.
        standinDoes("sleep:500");
        fs::remove(folder.file("record.txt"));
        const pid_t run = startQvrtool(launchArguments(), output.file("out"), output.file("err"));
        ASSERT_GT(run, 0);
        for (int wait = 0; wait < 1000 && !fs::exists(folder.file("record.txt")); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(folder.file("record.txt"))) << "the emulator did not start";
        std::map<std::string, FileStates> files;
        for (const auto& [name, bytes] : original)
            files[name] = {bytes, folder.read("emu/" + name), {}};
        waitpid(run, nullptr, 0);
        for (auto& [name, states] : files) {
            states.restored = folder.read("emu/" + name);
            ASSERT_NE(states.game, states.original) << name << " takes the game's options";
        }

        standinDoes("");
        restoreEmulatorFiles();
        const auto moments = killMoments(launched(), 30);
        int failures = 0, finished = 0;
        for (const KillClock::duration moment : moments) {
            restoreEmulatorFiles();
            finished += runQvrtoolKilledAfter(launchArguments(), moment, output);
            for (auto& [name, states] : files) {
                const Bytes now = folder.read("emu/" + name);
                const Bytes* known[] = {&states.original, &states.game, &states.restored};
                const auto which = std::find_if(std::begin(known), std::end(known),
                                                [&](const Bytes* state) { return *state == now; });
                EXPECT_NE(which, std::end(known))
                    << name << " is none of its states after a kill at "
                    << std::chrono::duration<double>(moment).count() << " s";
                if (which == std::end(known))
                    ++failures;
                else
                    ++states.kept[which - std::begin(known)];
            }
        }
        std::printf(
            "[ figures  ] %zu kill points up to %.2f s (%d launches had finished):", moments.size(),
            std::chrono::duration<double>(moments.back()).count(), finished);
        for (const auto& [name, states] : files)
            std::printf(" %s as it was%s %d, the game's %d, restored %d;", name.c_str(),
                        states.restored == states.original ? " (the same as restored)" : "",
                        states.kept[0], states.kept[1], states.kept[2]);
        const size_t leftovers = ageLeftovers(folder.file("emu"));
        std::printf(" %zu temporary files left, failures %d\n", leftovers, failures);

        // The next launch clears what the killed ones left once it is stale.
        restoreEmulatorFiles();
        launched();
        EXPECT_TRUE(temporaryFilesBelow(folder.file("emu")).empty());
    }
}

// The launching process killed at any moment, the save-data watcher's packing among them: the
// game's save data (its old archive's and what the emulator wrote) is always there whole,
// loose or in a save archive that reads back.
TEST_F(KilledLaunch, NeverLosesSaveData) {
    useEmulator(kDosBuild);
    const Bytes cheats = toBytes("cheats of the player's own");
    const Bytes oldSram(8192, 'O');
    writeZip(folder.file("save/Hero.zip"), {{"Hero.srm", oldSram}, {"Hero.cht", cheats}});
    const Bytes oldArchive = folder.read("save/Hero.zip");
    const auto restoreSaves = [&] {
        for (const auto& entry : fs::directory_iterator(folder.file("save")))
            if (entry.is_regular_file() &&
                !platform::isTemporaryFileName(entry.path().filename().string()))
                fs::remove(entry.path());
        folder.write("save/Hero.zip", oldArchive);
        fs::remove(folder.file("record.txt"));
        restoreEmulatorFiles();
    };
    // What the save folder holds for the game by name: the loose file, else the archive's.
    const auto saveData = [&](int& failures) {
        std::map<std::string, Bytes> data;
        if (fs::exists(folder.file("save/Hero.zip"))) {
            const auto entries = archiveEntries(folder.file("save/Hero.zip"));
            EXPECT_TRUE(entries) << "Hero.zip does not read back";
            failures += !entries;
            if (entries) data = *entries;
        }
        for (const auto& entry : fs::directory_iterator(folder.file("save")))
            if (entry.path().extension() != ".zip" &&
                !platform::isTemporaryFileName(entry.path().filename().string()))
                data[entry.path().filename().string()] =
                    folder.read("save/" + entry.path().filename().string());
        return data;
    };

    standinDoes("srm,state");
    const auto duration = launched();
    int failures = 0;
    const Bytes newSram = saveData(failures)["Hero.srm"];
    ASSERT_NE(newSram, oldSram);
    ASSERT_EQ(failures, 0);

    const auto moments = killMoments(duration, 40);
    int notPlayed = 0, loose = 0, packed = 0, finished = 0;
    for (const KillClock::duration moment : moments) {
        restoreSaves();
        finished += runQvrtoolKilledAfter(launchArguments(), moment, output);
        const bool played = fs::exists(folder.file("record.txt"));
        auto data = saveData(failures);
        const bool whole =
            data["Hero.cht"] == cheats && data["Hero.srm"] == (played ? newSram : oldSram);
        EXPECT_TRUE(whole) << "save data lost by a kill at "
                           << std::chrono::duration<double>(moment).count() << " s";
        failures += !whole;
        const bool anyLoose = fs::exists(folder.file("save/Hero.srm"));
        (!played ? notPlayed : anyLoose ? loose : packed) += 1;
    }
    const size_t leftovers = ageLeftovers(folder.file("save"));
    std::printf(
        "[ figures  ] %zu kill points up to %.2f s (launch measured at %.2f s, %d had "
        "finished): not yet played %d, new saves loose %d, packed %d; %zu temporary files "
        "left, failures %d\n",
        moments.size(), std::chrono::duration<double>(moments.back()).count(),
        std::chrono::duration<double>(duration).count(), finished, notPlayed, loose, packed,
        leftovers, failures);
    EXPECT_EQ(failures, 0);

    // The next launch clears the temporary archives of killed ones and packs everything.
    restoreSaves();
    launched();
    EXPECT_TRUE(temporaryFilesBelow(folder.file("save")).empty());
    const auto data = saveData(failures);
    EXPECT_EQ(data.at("Hero.srm"), newSram);
    EXPECT_EQ(data.at("Hero.cht"), cheats);
    EXPECT_FALSE(fs::exists(folder.file("save/Hero.srm")));
}

// A launch of a game with options of its own killed at any moment, while the emulator runs
// above all: the next start, of the window or of qvrtool, finds the general settings in the
// emulator's files, never the game's, and takes them for the general options.
TEST_F(KilledLaunch, TheNextStartFindsTheGeneralSettingsNotTheGamesOwn) {
    useEmulator(kDosBuild);
    const Bytes database = folder.read("home/qvr.dat");
    const auto handledOptions = [&] {
        GameOptions options{};
        SilentMessages silent;
        readEmulatorFiles(folder.file("emu"), EmulatorBuild::dos, options, silent);
        return options;
    };
    const GameOptions general = handledOptions();
    standinDoes("sleep:400");
    const auto moments = killMoments(launched(), 24);
    int failures = 0, finished = 0, gameOptionsFound = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        restoreEmulatorFiles();
        finished += runQvrtoolKilledAfter(launchArguments(), moments[i], output);
        gameOptionsFound += !sameOptions(handledOptions(), general);
        // Every other kill is followed by the window's start, the others by qvrtool's.
        GameOptions read{};
        if (i % 2 == 0) {
            AppState app;
            app.programFolder = folder.file("home");
            ASSERT_TRUE(loadSettings(app.settingsPath(), app.config));
            SilentMessages silent;
            refreshDefaultOptions(app, silent);
            read = app.defaultOptions();
        } else {
            const ToolProcess scan = runQvrtool(output, {"scan", "--home", folder.file("home")});
            EXPECT_EQ(scan.exitCode, 0) << scan.err;
            folder.write("home/qvr.dat", database);
            read = handledOptions();
        }
        const bool kept = read.frameskip == general.frameskip &&
                          read.fpsAtStart == general.fpsAtStart &&
                          sameOptions(handledOptions(), general);
        EXPECT_TRUE(kept) << "the game's options stand as the general ones after a kill at "
                          << std::chrono::duration<double>(moments[i]).count() << " s";
        failures += !kept;
    }
    std::printf(
        "[ figures  ] %zu kills up to %.2f s (%d launches had finished), %d left the game's "
        "options in the emulator's files; general settings replaced after the next start: %d\n",
        moments.size(), std::chrono::duration<double>(moments.back()).count(), finished,
        gameOptionsFound, failures);
    EXPECT_GT(gameOptionsFound, 0) << "no kill fell while the game ran";
}

}  // namespace
}  // namespace qvr::test
