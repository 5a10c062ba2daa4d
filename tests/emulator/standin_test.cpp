// The native stand-in emulator, started through the two scripts that make it look like the
// emulator's DOS build and its Windows build, the way QVR starts the emulator: an argument
// vector, the emulator's folder as working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "emulator/emulator_build_detection.h"
#include "emulator/standin_pictures.h"
#include "imaging/picture_file.h"
#include "imaging/snapshot_bmp.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "support/child_process.h"
#include "support/standin_record.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::ChildCommand;
using test::ChildRun;
using test::readStandinRecord;
using test::standinPath;
using test::StandinRecord;
using test::TestFolder;

constexpr int kStandinFailed = 125;

struct ScriptBuild {
    const char* script;  // below the stand-in folder
    const char* executable;
    const char* settingsFile;
    const char* otherSettingsFile;
    const char* buildName;
};

// Each build's settingsFile is the other's otherSettingsFile, so the settings test can check that
// neither build touches the other's file.
const ScriptBuild kScriptBuilds[] = {
    {"dos/ZSNES.EXE", "ZSNES.EXE", "zsnes.cfg", "zsnesw.cfg", "dos"},
    {"win/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", "zsnes.cfg", "windows"},
};

// An emulator folder "emu" holding a copy of the script, and a save folder "save".
class StandinFolder {
public:
    // Creates emu and save, then copies the script into emu under the build's executable name.
    // build_ is kept by reference, so the ScriptBuild passed in must outlive the folder; every
    // caller passes an element of kScriptBuilds.
    explicit StandinFolder(const ScriptBuild& build) : build_(build) {
        std::filesystem::create_directories(dir.file("emu"));
        std::filesystem::create_directories(dir.file("save"));
        std::filesystem::copy_file(standinPath(build.script), executable());
    }

    std::string executable() const { return dir.file(std::string("emu/") + build_.executable); }
    std::string emu(const std::string& name) const { return dir.file("emu/" + name); }
    std::string save(const std::string& name) const { return dir.file("save/" + name); }
    void writeSettings(const std::string& text) const {
        dir.write(std::string("emu/") + build_.settingsFile, text);
    }
    // CRLF line ends and an absolute SAVEDIRECTORY, so every state, SRAM and screenshot of a run
    // lands in save.
    void saveDirectoryIsTheSaveFolder() const {
        writeSettings("FRAMESKIP = 0\r\nSAVEDIRECTORY = " + dir.file("save") + "\r\n");
    }

    ChildRun run(const std::vector<std::string>& arguments, const std::string& actions) const {
        ChildCommand command;
        command.argv = {executable()};
        command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
        command.workingFolder = dir.file("emu");
        command.environment = {{"QVR_STANDIN_ACTIONS", actions},
                               {"QVR_STANDIN_RECORD", std::nullopt},
                               {"QVR_STANDIN_BUILD", std::nullopt}};
        command.outputFile = dir.file("output.txt");
        command.timeout = std::chrono::seconds(60);
        return test::runChild(command);
    }
    StandinRecord record() const { return readStandinRecord(emu("standin_args.txt")); }
    std::string text(const std::string& path) const {
        std::vector<uint8_t> bytes = read(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // A missing file reads as an empty vector, so a check on a file that was never written fails
    // on its content.
    std::vector<uint8_t> read(const std::string& path) const {
        return platform::readWholeFile(path).value_or(std::vector<uint8_t>{});
    }

    TestFolder dir;

private:
    const ScriptBuild& build_;
};

TEST(StandinEmulators, EachIsDetectedAsItsBuild) {
    const std::vector<std::pair<std::string, EmulatorBuild>> cases = {
        {"dos/ZSNES.EXE", EmulatorBuild::dos},
        {"win/ZSNESW.EXE", EmulatorBuild::windows},
        {"dosbox/ZSNES.EXE", EmulatorBuild::dos},
        {"wine/ZSNESW.EXE", EmulatorBuild::windows},
    };
    for (const auto& [relative, build] : cases) {
        // The real DOS and Windows programs are built only where nasm and MinGW-w64 are found.
        if (!platform::fileExists(standinPath(relative))) continue;
        std::string folder;
        EXPECT_EQ(detectEmulatorBuild(standinPath(relative), folder), build) << relative;
        // Long enough that the DOS decision is the text's, not a short read's.
        EXPECT_GE(platform::fileSize(standinPath(relative)).value_or(0), 116u) << relative;
    }
}

// The arguments hold doubled blanks, a tab, both quote kinds, shell characters, non-ASCII text and
// an empty string, and each must be recorded unchanged. The save names come from the ROM path's
// file name without its last extension: "Game $x.v1.smc" gives "Game $x.v1.zst" and "Game
// $x.v1.srm".
TEST(StandinEmulators, EveryArgumentArrivesWholeAndTheRomNamesTheSaveFiles) {
    const std::vector<std::string> arguments = {
        "-7",
        "-1",
        "1",
        "--help",
        "two  blanks and\ta tab",
        "say \"hi\" and 'bye'",
        "$HOME `id` $(id) ; | & * ? > < \\ !",
        "Ünïcødé ゲーム",
        "",
        "/roms/Sub dir/Game $x.v1.smc",
    };
    for (const ScriptBuild& build : kScriptBuilds) {
        StandinFolder folder(build);
        folder.saveDirectoryIsTheSaveFolder();
        ChildRun run = folder.run(arguments, "state,srm");
        ASSERT_TRUE(run.started) << build.script;
        EXPECT_EQ(run.exitCode, 0) << build.script << run.output;

        StandinRecord record = folder.record();
        EXPECT_EQ(record.arguments, arguments) << build.script;
        EXPECT_EQ(record.build, build.buildName);
        EXPECT_EQ(record.workingFolder, folder.dir.file("emu"));
        EXPECT_EQ(record.saveDirectory, folder.dir.file("save"));
        EXPECT_EQ(folder.text(folder.save("Game $x.v1.zst")),
                  "QVR stand-in state 1 of Game $x.v1\n");
        // The SRM is checked by its size alone, 8192 bytes.
        EXPECT_EQ(folder.read(folder.save("Game $x.v1.srm")).size(), 8192u);
    }
}

// The same program as QVR starts it: through the platform layer, arguments as a vector.
TEST(StandinEmulators, RunsThroughThePlatformProcessStart) {
    // Element 1 is the Windows script build.
    StandinFolder folder(kScriptBuilds[1]);
    folder.saveDirectoryIsTheSaveFolder();
    platform::ProcessCommand command{
        folder.executable(), {"/roms/A \"quoted\" game.sfc"}, folder.dir.file("emu")};
    EXPECT_EQ(platform::runAndWait(command, true), 0);
    EXPECT_EQ(folder.record().arguments, command.arguments);
}

// prepare may be nullptr and is then skipped; check runs after every case.
struct ActionCase {
    const char* name;
    std::string actions;
    int exitCode;
    std::function<void(const StandinFolder&)> prepare;
    std::function<void(const StandinFolder&)> check;
};

TEST(StandinEmulators, ActionsWriteTheEmulatorsFiles) {
    const std::vector<ActionCase> cases = {
        {"screenshots in each format, the extension spelled as asked",
         "imag:bmp, imag:PNG ,imag:Pcx,imag:xyz", 0, nullptr,
         [](const StandinFolder& f) {
             // Numbers count up from 0000 in action order; blanks around each action are ignored,
             // and the extension keeps the case it was asked in. An unknown extension such as xyz
             // still gets a file, non-empty, that none of the three decoders accepts.
             EXPECT_TRUE(test::isStandinBmp(f.read(f.save("IMAG0000.bmp"))));
             EXPECT_TRUE(test::isStandinPng(f.read(f.save("IMAG0001.PNG"))));
             EXPECT_TRUE(test::isStandinPcx(f.read(f.save("IMAG0002.Pcx"))));
             std::vector<uint8_t> damaged = f.read(f.save("IMAG0003.xyz"));
             EXPECT_FALSE(damaged.empty());
             EXPECT_FALSE(test::isStandinBmp(damaged) || test::isStandinPng(damaged) ||
                          test::isStandinPcx(damaged));
         }},
        {"screenshot numbers already taken in any extension or case are skipped",
         "imag:bmp,imag:bmp", 0,
         [](const StandinFolder& f) {
             // Numbers 0 and 2 are taken whatever the extension or letter case, so the two new
             // screenshots become 0001 and 0003 and the old files keep their text.
             f.dir.write("save/imag0000.jpg", "old");
             f.dir.write("save/IMAG0002.PNG", "old");
         },
         [](const StandinFolder& f) {
             EXPECT_TRUE(test::isStandinBmp(f.read(f.save("IMAG0001.bmp"))));
             EXPECT_TRUE(test::isStandinBmp(f.read(f.save("IMAG0003.bmp"))));
             EXPECT_EQ(f.text(f.save("imag0000.jpg")), "old");
             EXPECT_EQ(f.text(f.save("IMAG0002.PNG")), "old");
         }},
        {"repeated saves rewrite one state file", "state:3@0", 0, nullptr,
         [](const StandinFolder& f) {
             // Whatever the repeats, Game.zst is the only file in save afterwards, and it holds
             // state 3.
             EXPECT_EQ(f.text(f.save("Game.zst")), "QVR stand-in state 3 of Game\n");
             EXPECT_EQ(platform::findFiles(f.dir.file("save"), "*").size(), 1u);
         }},
        {"a save file of the game in another case is written in place", "state,srm", 0,
         [](const StandinFolder& f) { f.dir.write("save/GAME.ZST", "old"); },
         [](const StandinFolder& f) {
             // The existing GAME.ZST is matched without regard to case and rewritten under its own
             // spelling; no SRM exists yet, so that one is created as Game.srm.
             EXPECT_EQ(f.text(f.save("GAME.ZST")), "QVR stand-in state 1 of Game\n");
             EXPECT_FALSE(platform::fileExists(f.save("Game.zst")));
             EXPECT_TRUE(platform::fileExists(f.save("Game.srm")));
         }},
        {"exit ends the run at once with its code", "srm, exit:7, state", 7, nullptr,
         [](const StandinFolder& f) {
             // exit:7 stops the run between the two other actions: the SRM before it is written,
             // the state after it is not.
             EXPECT_TRUE(platform::fileExists(f.save("Game.srm")));
             EXPECT_FALSE(platform::fileExists(f.save("Game.zst")));
         }},
        {"actions not understood: nothing is done", "imag:bmp, jump", kStandinFailed, nullptr,
         [](const StandinFolder& f) {
             EXPECT_TRUE(platform::findFiles(f.dir.file("save"), "*").empty());
             EXPECT_TRUE(f.record().found);
         }},
        {"a pause", "sleep:50,state", 0, nullptr,
         [](const StandinFolder& f) { EXPECT_TRUE(platform::fileExists(f.save("Game.zst"))); }},
    };
    // Every case runs for both builds in a fresh folder, always with "-v" and /roms/Game.smc, so
    // the state files are named Game.
    for (const ScriptBuild& build : kScriptBuilds) {
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(std::string(build.script) + ": " + c.name);
            StandinFolder folder(build);
            folder.saveDirectoryIsTheSaveFolder();
            if (c.prepare) c.prepare(folder);
            ChildRun run = folder.run({"-v", "/roms/Game.smc"}, c.actions);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
            c.check(folder);
        }
    }
}

// What the stand-in writes is what the program's imaging reads, the BMP after its header has
// been rewritten as the launch does it.
TEST(StandinEmulators, ScreenshotsDecodeWithTheProgramsImaging) {
    StandinFolder folder(kScriptBuilds[1]);
    folder.saveDirectoryIsTheSaveFolder();
    // Numbers follow action order, giving IMAG0000.BMP, IMAG0001.PNG and IMAG0002.PCX.
    ASSERT_EQ(folder.run({"/roms/Game.smc"}, "imag:BMP,imag:PNG,imag:PCX").exitCode, 0);
    std::optional<std::vector<uint8_t>> bmp =
        rewriteSnapshotBmp(folder.read(folder.save("IMAG0000.BMP")));
    ASSERT_TRUE(bmp);
    const std::vector<std::pair<std::vector<uint8_t>, PictureFormat>> files = {
        {*bmp, PictureFormat::bmp},
        {folder.read(folder.save("IMAG0001.PNG")), PictureFormat::png},
        {folder.read(folder.save("IMAG0002.PCX")), PictureFormat::pcx},
    };
    for (const auto& [bytes, format] : files) {
        std::optional<Picture> picture = decodePicture(bytes, format);
        ASSERT_TRUE(picture) << pictureExtension(format);
        EXPECT_EQ(picture->width, test::kStandinWidth);
        EXPECT_EQ(picture->height, test::kStandinHeight);
        EXPECT_TRUE(test::isStandinPicture(picture->pixels)) << pictureExtension(format);
    }
}

// The player changes options: only the build's own settings file changes, only the keys named.
TEST(StandinEmulators, ChangesSettingsInItsOwnSettingsFile) {
    // "sound" and "FRAMESKIP" must match SOUND and frameskip without regard to case, while
    // SOUNDRATE must not match SOUND.
    const std::string before =
        "; settings\r\nSOUNDRATE = 3\r\nsound=1\r\nFRAMESKIP = 0 ; comment\r\nVOLUME=75\r\n";
    for (const ScriptBuild& build : kScriptBuilds) {
        SCOPED_TRACE(build.script);
        StandinFolder folder(build);
        folder.writeSettings(before);
        folder.dir.write(std::string("emu/") + build.otherSettingsFile, before);
        ChildRun run = folder.run({"/roms/Game.smc"},
                                  "setting:SOUND=0,setting:frameskip=5,setting:NEWKEY=a b");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Traced: "sound=1" keeps its key up to '=' and becomes "sound= 0"; "FRAMESKIP = 0 ;
        // comment" becomes "FRAMESKIP = 5" and loses its comment; NEWKEY was absent, so it is
        // appended as "NEWKEY = a b" with CRLF; all other lines stay byte for byte.
        EXPECT_EQ(folder.text(folder.emu(build.settingsFile)),
                  "; settings\r\nSOUNDRATE = 3\r\nsound= 0\r\nFRAMESKIP = 5\r\nVOLUME=75\r\n"
                  "NEWKEY = a b\r\n");
        EXPECT_EQ(folder.text(folder.emu(build.otherSettingsFile)), before);
    }
}

// recordedSaveDirectory is nullopt when no SAVEDIRECTORY line counts, and "" when the line is
// present with an empty value.
struct SaveFolderCase {
    const char* name;
    std::string settingsFile;  // as named on disk
    std::string settings;      // "%s" stands for the test folder
    std::optional<std::string> recordedSaveDirectory;
    std::string stateFolder;  // below the test folder; empty: no state is written
};

TEST(StandinEmulators, SaveFolderComesFromItsSettingsFile) {
    // A relative folder is recorded as written ("saves") but resolved against emu. A key inside a
    // comment counts as no key, and a missing settings file falls back to emu.
    const std::vector<SaveFolderCase> cases = {
        {"absolute folder, file name in another case", "ZSNESW.CFG", "SAVEDIRECTORY = %s/save\r\n",
         "%s/save", "save"},
        {"relative to the emulator's folder, LF line ends, blanks before '='", "zsnesw.cfg",
         "VOLUME = 1\nSAVEDIRECTORY   =saves\n", "saves", "emu/saves"},
        {"no SAVEDIRECTORY line: the emulator's folder", "zsnesw.cfg", "VOLUME = 1\r\n",
         std::nullopt, "emu"},
        {"empty value: the emulator's folder", "zsnesw.cfg", "SAVEDIRECTORY = \r\n", "", "emu"},
        {"key only inside a comment", "zsnesw.cfg", "; SAVEDIRECTORY = /x\r\n", std::nullopt,
         "emu"},
        {"no settings file", "", "", std::nullopt, "emu"},
        {"a folder that does not exist: the stand-in fails", "zsnesw.cfg",
         "SAVEDIRECTORY = %s/missing\r\n", "%s/missing", ""},
    };
    for (const SaveFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandinFolder folder(kScriptBuilds[1]);
        // Only the first "%s" is replaced; every pattern in the cases holds at most one.
        auto filled = [&](std::string text) {
            if (size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, folder.dir.path());
            return text;
        };
        // Created in every case so that the relative "saves" case finds its folder; the other
        // cases never look there.
        std::filesystem::create_directories(folder.dir.file("emu/saves"));
        if (!c.settingsFile.empty()) folder.dir.write("emu/" + c.settingsFile, filled(c.settings));
        ChildRun run = folder.run({"/roms/Game.smc"}, "state");
        EXPECT_EQ(run.exitCode, c.stateFolder.empty() ? kStandinFailed : 0) << run.output;
        std::optional<std::string> recorded = folder.record().saveDirectory;
        EXPECT_EQ(recorded, c.recordedSaveDirectory
                                ? std::optional(filled(*c.recordedSaveDirectory))
                                : std::nullopt);
        if (!c.stateFolder.empty()) {
            EXPECT_TRUE(platform::fileExists(folder.dir.file(c.stateFolder + "/Game.zst")));
        }
    }
}

// The DOS script build without a game: a screenshot needs no name and is still written as
// IMAG0000.bmp, but a state needs the ROM's name, so asking for one fails with kStandinFailed.
TEST(StandinEmulators, WithoutAGameNothingIsSavedUnderAName) {
    StandinFolder folder(kScriptBuilds[0]);
    folder.saveDirectoryIsTheSaveFolder();
    EXPECT_EQ(folder.run({}, "imag:bmp").exitCode, 0);
    EXPECT_TRUE(platform::fileExists(folder.save("IMAG0000.bmp")));
    EXPECT_EQ(folder.run({}, "state").exitCode, kStandinFailed);
    EXPECT_TRUE(folder.record().arguments.empty());
}

}  // namespace
}  // namespace qvr
