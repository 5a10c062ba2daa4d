// The demo home: made once, scanned, configured with the stand-in, and left alone afterwards.
#include "demo/demo_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "app/game_database.h"
#include "app/settings_file.h"
#include "demo/demo_library.h"
#include "emulator/emulator_fixtures.h"
#include "emulator/emulator_settings_file.h"
#include "platform/file_system.h"
#include "support/test_folder.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

using demo::DemoHomeStatus;

// Copies the bytes into a string unchanged, so file contents can be compared as text.
std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is not fixed, so the names are sorted before the test compares
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

// Every test builds the demo home at folder/demo from the same parts. prepare passes reset
// straight to prepareDemoHome.
class DemoHome : public ::testing::Test {
protected:
    std::string home() const { return folder.file("demo"); }
    std::string inHome(const std::string& name) const { return home() + "/" + name; }
    demo::DemoHomeResult prepare(bool reset = false) const {
        return demo::prepareDemoHome(home(), parts(), reset);
    }
    demo::DemoHomeParts parts() const {
        demo::DemoHomeParts parts{folder.file("bin/qvr_demo_standin"), {}};
        for (size_t i = 0; i < parts.colours.bytes.size(); ++i) parts.colours.bytes[i] = uint8_t(i);
        return parts;
    }

    TestFolder folder;
};

TEST_F(DemoHome, ItsLibraryScansAndReportsAsPlanned) {
    const demo::DemoHomeResult made = prepare();
    ASSERT_EQ(made.status, DemoHomeStatus::created) << made.failure;
    EXPECT_EQ(made.games, demo::kDemoGames);
    // After preparing, the demo home is the only entry in the test folder, so nothing was written
    // beside it.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"demo"});  // nothing outside

    // The scan counts nine games. The original and its copy make one duplicate pair, which gives 8
    // unique games. The damaged zip is the one problem archive.
    const ToolProcess scan = runQvrtool(folder, {"scan", "--home", home()}, home());
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_TRUE(std::regex_search(scan.out, std::regex("^9 games, 8 unique, 1 problem archives")))
        << scan.out;

    GameLibrary library;
    ASSERT_EQ(readLibraryFile(inHome("qvr.dat"), library, false), LibraryLoadResult::loaded);
    struct Expected {
        bool hiRom;
        uint8_t country;
        uint8_t licensee;
        bool copierHeader;
    };
    // The table is keyed by file name and lists nine games, the count the scan reports. The copy
    // of Star Pilot differs from the original only in its name and extension.
    const std::map<std::string, Expected> expected = {
        {"Star Pilot.smc", {false, 1, 0x01, false}},
        {"Star Pilot (copy).sfc", {false, 1, 0x01, false}},
        {"Cave Blaster.sfc", {true, 0, 0x18, false}},
        {"Tiny Tennis.smc", {false, 0, 0x29, false}},
        {"Puzzle Garden.fig", {false, 2, 0x08, true}},
        {"Sky Castle.sfc", {true, 8, 0x1F, false}},
        {"Rally Sprint.zip", {true, 9, 0x13, false}},
        {"Frog Hop.smz", {false, 6, 0x26, false}},
        {"DUNGEON.1", {false, 1, 0x17, true}},
    };
    ASSERT_EQ(library.gameCount(), int(expected.size()));
    for (const auto& game : library.games) {
        SCOPED_TRACE(game->fileName);
        ASSERT_EQ(expected.count(game->fileName), 1u);
        const Expected& e = expected.at(game->fileName);
        // The test reads bit 0 of mapMode as the HiROM flag.
        EXPECT_EQ((game->header.mapMode & 1) == 1, e.hiRom);
        EXPECT_EQ(game->header.country, e.country);
        EXPECT_EQ(game->header.licensee, e.licensee);
        EXPECT_EQ(game->hasCopierHeader == 1, e.copierHeader);
        // Every demo image carries a correct checksum, which agrees with "Bad checksums: 0" in the
        // report.
        EXPECT_EQ(game->computedChecksum, game->header.checksum);
    }

    const ToolProcess report = runQvrtool(folder, {"report", "--home", home()}, home());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    // The report is written to SAVE/report.txt with CRLF line endings. Each expected part may
    // appear anywhere in it.
    const std::string written = text(folder.read("demo/SAVE/report.txt"));
    const std::string games = inHome("GAMES/");
    for (const std::string& part :
         {"Duplicate roms\r\n==============\r\n\r\n1..> " + games + demo::kDemoDuplicateOriginal +
              "\r\n2..> " + games + demo::kDemoDuplicateCopy + "\r\n",
          games + demo::kDemoDamagedZip + "\r\n\t- file is invalid (corrupted)\r\n",
          std::string("Number of roms..........: 9\r\n"),
          std::string("Bad checksums...........: 0\r\n")})
        EXPECT_NE(written.find(part), std::string::npos) << part << "\nin\n" << written;
}

TEST_F(DemoHome, ItsEmulatorIsTheStandInWithTheDemoFolders) {
    ASSERT_EQ(prepare().status, DemoHomeStatus::created);
    SettingsFileContents contents;
    ASSERT_TRUE(loadSettings(inHome("qvr.cfg"), contents));
    const FrontendSettings& s = contents.settings;
    EXPECT_EQ(s.emulatorExe, inHome(demo::kDemoEmulatorPath));
    EXPECT_EQ(s.romPath, inHome("GAMES"));
    EXPECT_EQ(s.saveDirectory, inHome("SAVE"));
    EXPECT_EQ(s.snapshotPath, inHome("SNAP"));
    EXPECT_EQ(contents.colourScheme.bytes, parts().colours.bytes);
    for (const char* folderName : {"SAVE", "SNAP", "SKINS"})
        EXPECT_TRUE(platform::folderExists(inHome(folderName))) << folderName;

    // A script that QVR takes for the Windows build and starts directly.
    const std::string script = text(folder.read("demo/ZSNES/ZSNESW.EXE"));
    // The file starts with "#!" so a shell can run it. It also carries the DOS stub message at
    // offset 78, the place a Windows executable's stub holds it.
    EXPECT_EQ(script.substr(0, 2), "#!");
    EXPECT_EQ(script.substr(78, 38), "This program cannot be run in DOS mode");
    EXPECT_NE(script.find("exec '" + folder.file("bin/qvr_demo_standin") + "' \"$@\""),
              std::string::npos);
    // The owner execute bit must be set for the script to be started directly.
    const auto permissions = std::filesystem::status(inHome("ZSNES/ZSNESW.EXE")).permissions();
    EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
    EXPECT_NE(text(folder.read("demo/ZSNES/zsnesw.cfg")).find("SAVEDIRECTORY = " + inHome("SAVE")),
              std::string::npos);
}

// The emulator's files look like the real ones, so QVR reads and writes every option there: a
// comment line first (a key there is never found), all 22 keys, and a GUI settings file that
// holds every byte QVR edits. The general options are what a new player expects.
TEST_F(DemoHome, ItsEmulatorFilesCarryEveryOption) {
    ASSERT_EQ(prepare().status, DemoHomeStatus::created);
    const std::string settings = text(folder.read("demo/ZSNES/zsnesw.cfg"));
    EXPECT_EQ(settings[0], ';');
    for (const char* key :
         {"FRAMESKIP",     "AUTOFRAMESKIP", "EXECUTE",       "VIDEOMODE",     "SOUND",
          "SOUNDRATE",     "STEREO",        "REVERSESTEREO", "GUIDISABLE",    "NEWGFX",
          "SCANLINES",     "INTERPOLATION", "VSYNC",         "ENTERSKIP",     "FORCE8BIT",
          "ECHODISABLE",   "VOLUME",        "DONTSAVE",      "PL34TO12SHARE", "PLAYER1DEVICE",
          "PLAYER2DEVICE", "SAVEDIRECTORY"})
        EXPECT_NE(settings.find(std::string("\n") + key + " = "), std::string::npos) << key;
    EXPECT_EQ(folder.read("demo/ZSNES/zguicfgw.dat").size(), demo::kDemoGuiSettingsSize);

    SettingsFileContents contents;
    ASSERT_TRUE(loadSettings(inHome("qvr.cfg"), contents));
    const GameOptions& options = contents.defaultOptions;
    EXPECT_EQ(options.saveSlots, 3);
    EXPECT_EQ(options.sound, 1);
    EXPECT_EQ(options.volume, 75);
    EXPECT_EQ(options.sampleRate, 3);  // 44100 Hz
    EXPECT_EQ(options.executePercent, 100);

    // What the dialogs write reaches the file the emulator reads.
    GameOptions game = options;
    game.frameskip = 5;
    game.volume = 40;
    RecordingMessages messages;
    // Writing then reading back through the emulator's files must keep the changed frame skip and
    // volume. No message must be shown on the way.
    writeEmulatorSettings(inHome("ZSNES"), EmulatorBuild::windows, game, inHome("SAVE"), messages);
    GameOptions read{};
    readEmulatorSettings(inHome("ZSNES"), EmulatorBuild::windows, read, messages);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(read.frameskip, 5);
    EXPECT_EQ(read.volume, 40);
}

TEST_F(DemoHome, IsKeptAsTheUserLeftItAndResetRemovesOnlyWhatItMade) {
    ASSERT_EQ(prepare().status, DemoHomeStatus::created);
    folder.write("demo/SAVE/Star Pilot.zst", "a state the user saved");
    folder.write("demo/GAMES/Mine.smc", "a game the user added");
    // The settings dialog names another emulator.
    SettingsFileContents changed;
    ASSERT_TRUE(loadSettings(inHome("qvr.cfg"), changed));
    changed.settings.emulatorExe = folder.file("elsewhere/ZSNESW.EXE");
    ASSERT_TRUE(writeSettings(inHome("qvr.cfg"), changed, 0).ok());
    const auto settings = folder.read("demo/qvr.cfg");
    const auto database = folder.read("demo/qvr.dat");

    EXPECT_EQ(prepare().status, DemoHomeStatus::alreadyThere);
    EXPECT_TRUE(folder.read("demo/qvr.cfg") == settings);
    EXPECT_TRUE(folder.read("demo/qvr.dat") == database);
    EXPECT_TRUE(platform::fileExists(inHome("SAVE/Star Pilot.zst")));

    EXPECT_EQ(prepare(true).status, DemoHomeStatus::created);
    EXPECT_EQ(text(folder.read("demo/SAVE/Star Pilot.zst")), "a state the user saved");
    EXPECT_EQ(text(folder.read("demo/GAMES/Mine.smc")), "a game the user added");
    SettingsFileContents remade;
    ASSERT_TRUE(loadSettings(inHome("qvr.cfg"), remade));
    EXPECT_EQ(remade.settings.emulatorExe, inHome(demo::kDemoEmulatorPath));

    // Half made (a run killed before it finished), or moved with its checkout: only a reset
    // touches it.
    const std::string marker = text(folder.read("demo/.qvr-demo-home"));
    // The marker is text holding a "state: finished" line. 15 is the length of that phrase, so
    // only those words are replaced.
    const size_t state = marker.find("state: finished");
    ASSERT_NE(state, std::string::npos);
    folder.write("demo/.qvr-demo-home",
                 marker.substr(0, state) + "state: unfinished" + marker.substr(state + 15));
    const demo::DemoHomeResult halfMade = prepare();
    EXPECT_EQ(halfMade.status, DemoHomeStatus::needsReset);
    EXPECT_NE(halfMade.failure.find("half made"), std::string::npos);
    EXPECT_EQ(prepare(true).status, DemoHomeStatus::created);

    // The home is moved to a new place without a reset. Since prepare refuses it (needsReset), the
    // marker's recorded place no longer matches, and a reset rewrites the paths for the new
    // folder.
    std::filesystem::rename(home(), folder.file("moved"));
    EXPECT_EQ(demo::prepareDemoHome(folder.file("moved"), parts(), false).status,
              DemoHomeStatus::needsReset);
    EXPECT_EQ(demo::prepareDemoHome(folder.file("moved"), parts(), true).status,
              DemoHomeStatus::created);
    SettingsFileContents contents;
    ASSERT_TRUE(loadSettings(folder.file("moved/qvr.cfg"), contents));
    EXPECT_EQ(contents.settings.romPath, folder.file("moved/GAMES"));
    EXPECT_TRUE(platform::fileExists(folder.file("moved/GAMES/Mine.smc")));

    // Another stand-in program (another build folder): the demo's own script follows it.
    demo::DemoHomeParts otherBuild = parts();
    otherBuild.standinProgram = folder.file("build2/qvr_demo_standin");
    EXPECT_EQ(demo::prepareDemoHome(folder.file("moved"), otherBuild, false).status,
              DemoHomeStatus::alreadyThere);
    EXPECT_NE(text(folder.read("moved/ZSNES/ZSNESW.EXE")).find(otherBuild.standinProgram),
              std::string::npos);
}

TEST_F(DemoHome, NeverTouchesAFolderThatIsNotOne) {
    // A genuine marker elsewhere, for a link to point at.
    ASSERT_EQ(demo::prepareDemoHome(folder.file("real"), parts(), false).status,
              DemoHomeStatus::created);
    const std::string genuine = text(folder.read("real/.qvr-demo-home"));
    // 8 is the length of "folder: ". ownFolder is the genuine marker with its folder line changed
    // to this home, so only the added made-file line, which points outside the home, makes it
    // unusable.
    const size_t at = genuine.find("folder: ") + 8;
    const std::string ownFolder =
        genuine.substr(0, at) + home() + genuine.substr(genuine.find('\n', at));
    struct Marker {
        const char* what;
        std::string content;  // empty: a link to the genuine marker
    };
    const Marker markers[] = {
        {"no marker", "-"},
        {"a marker of other words", "mine\n"},
        {"an empty marker", "\n"},
        {"a link to a real demo home's marker", ""},
        {"a marker that lists a file outside", ownFolder + "made file: ../outside.txt\n"},
    };
    folder.write("outside.txt", "the user's");
    for (const Marker& marker : markers) {
        SCOPED_TRACE(marker.what);
        // Each case starts from a fresh folder holding a real home's settings and game.
        std::filesystem::remove_all(home());
        folder.write("demo/qvr.cfg", "a real home's settings");
        folder.write("demo/GAMES/mine.smc", "a real game");
        if (marker.content.empty())
            std::filesystem::create_symlink(folder.file("real/.qvr-demo-home"),
                                            inHome(".qvr-demo-home"));
        else if (marker.content != "-")
            folder.write("demo/.qvr-demo-home", marker.content);
        // With or without a reset, each case gives notDemoHome and changes neither file.
        for (bool reset : {false, true}) {
            EXPECT_EQ(prepare(reset).status, DemoHomeStatus::notDemoHome);
            EXPECT_EQ(text(folder.read("demo/qvr.cfg")), "a real home's settings");
            EXPECT_EQ(text(folder.read("demo/GAMES/mine.smc")), "a real game");
        }
    }
    // The file named in the forged marker is left as the user wrote it.
    EXPECT_EQ(text(folder.read("outside.txt")), "the user's");
    // An empty folder is taken.
    std::filesystem::create_directories(folder.file("empty"));
    EXPECT_EQ(demo::prepareDemoHome(folder.file("empty"), parts(), false).status,
              DemoHomeStatus::created);
}

}  // namespace
}  // namespace qvr::test
