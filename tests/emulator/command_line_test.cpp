/*
 * Tests how a game's options become the emulator's command line. composeCommandLine returns two
 * things: the text shown to the user and the executable with its argument vector. splitCommandLine
 * and commandLineWord convert between that text and its words. effectiveOptions picks the game's
 * own record or the defaults. buildCommandLine is tested in a temporary emulator folder, where it
 * writes an own record into zsnes.cfg and zguicfg.dat. A further test checks that, with no
 * emulator configured, settings files in the current folder are neither read nor rewritten.
 */
#include "emulator/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "emulator/command_line_words.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_fixtures.h"
#include "model/frontend_settings.h"
#include "model/rom_info.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::asText;
using test::RecordingMessages;
using test::TestFolder;

// Player devices default to "Use Cfg" here so that rows show only the switches they set.
GameOptions quietOptions() {
    GameOptions o;
    // Rows that do want a device switch set these fields again inside their lambda, after
    // quietOptions has run.
    o.player1Device = 7;
    o.player2Device = 7;
    return o;
}

// One table row: a label shown on failure, the build, changes laid over quietOptions, a subfolder
// below romPath, the raw additional switches text, and the expected display text and argument
// vector.
struct CommandCase {
    const char* name;
    EmulatorBuild build;
    // Runs on a fresh quietOptions copy in each iteration, so one row's settings never reach the
    // next.
    std::function<void(GameOptions&)> set;
    std::string subfolder;
    std::string extraSwitches;
    std::string text;
    std::vector<std::string> arguments;
};

// Each row is checked four ways: the text, the arguments, the executable, and that splitting the
// text after the executable gives back exactly the arguments.
TEST(ComposeCommandLine, TextAndArgumentsFromTheEffectiveRecord) {
    FrontendSettings settings;
    settings.emulatorExe = "/emu/ZSNES.EXE";
    settings.romPath = "/roms";
    // Every expected text has two blanks after the executable, whether or not switches follow, and
    // the ROM path is quoted only in the text, never in the argument vector.
    const std::vector<CommandCase> cases = {
        {"the worked example, DOS build",
         EmulatorBuild::dos,
         [](GameOptions& o) {
             // Traced: the speedhack flag with sound on gives -7, player1Device 1 gives "-1 1" and
             // gamma 3 gives "-g 3", all before the ROM path.
             o.sound = 1, o.disableSpc700Speedhack = 1, o.player1Device = 1, o.gammaCorrection = 3;
         },
         "",
         "",
         "/emu/ZSNES.EXE  -7 -1 1 -g 3 \"/roms/Game.smc\"",
         {"-7", "-1", "1", "-g", "3", "/roms/Game.smc"}},
        {"the worked example, Windows build: no switch",
         EmulatorBuild::windows,
         [](GameOptions& o) {
             // The same record on the Windows build yields no option switch at all, only the ROM
             // path.
             o.sound = 1, o.disableSpc700Speedhack = 1, o.player1Device = 1, o.gammaCorrection = 3;
         },
         "",
         "",
         "/emu/ZSNES.EXE  \"/roms/Game.smc\"",
         {"/roms/Game.smc"}},
        {"nothing set",
         EmulatorBuild::dos,
         [](GameOptions&) {},
         "",
         "",
         "/emu/ZSNES.EXE  \"/roms/Game.smc\"",
         {"/roms/Game.smc"}},
        {"sound off silences -7 and -dd only",
         EmulatorBuild::dos,
         [](GameOptions& o) {
             // Sound keeps its default here, and the row name takes that as off. Both
             // sound-dependent flags (-7, -dd) then vanish, while offByOneLineFix still gives -9.
             o.disableSpc700Speedhack = 1, o.disableSoundDsp = 1, o.offByOneLineFix = 1;
         },
         "",
         "",
         "/emu/ZSNES.EXE  -9 \"/roms/Game.smc\"",
         {"-9", "/roms/Game.smc"}},
        {"every flag, in the fixed order",
         EmulatorBuild::dos,
         [](GameOptions& o) {
             // The switches come out in composeCommandLine's fixed order, not in the order the
             // fields are set here. Device 0 still gives "-1 0", and device 6 gives "-2 6".
             o.disableColour0Mod = o.disableSpc700Speedhack = o.offByOneLineFix = 1;
             o.disableSoundDsp = o.mmxCopy = o.forceNtscTiming = o.forcePalTiming = 1;
             o.startWithDebugger = o.sound = o.removeBackgroundColour = o.forceHiRom = 1;
             o.forceLoRom = o.disableMouse = o.uninterleaveRom = o.showAllExtensions = 1;
             o.player1Device = 0, o.player2Device = 6, o.gammaCorrection = 15;
         },
         "",
         "",
         "/emu/ZSNES.EXE  -7 -dd -9 -om -t -u -d -sa -cb -h -l -j -i -0 -1 0 -2 6 -g 15 "
         "\"/roms/Game.smc\"",
         {"-7", "-dd", "-9", "-om", "-t", "-u", "-d", "-sa", "-cb",           "-h", "-l", "-j",
          "-i", "-0",  "-1", "0",   "-2", "6",  "-g", "15",  "/roms/Game.smc"}},
        {"\"Use Cfg\" and above send no device switch",
         EmulatorBuild::dos,
         [](GameOptions& o) { o.player1Device = 8, o.player2Device = 255; },
         "",
         "",
         "/emu/ZSNES.EXE  \"/roms/Game.smc\"",
         {"/roms/Game.smc"}},
        {"subfolder",
         EmulatorBuild::dos,
         [](GameOptions&) {},
         "Sub",
         "",
         "/emu/ZSNES.EXE  \"/roms/Sub/Game.smc\"",
         {"/roms/Sub/Game.smc"}},
        {"additional switches, DOS build",
         EmulatorBuild::dos,
         [](GameOptions& o) { o.forceHiRom = 1; },
         "",
         "  -m \t-v 8  ",
         "/emu/ZSNES.EXE  -h -m -v 8 \"/roms/Game.smc\"",
         {"-h", "-m", "-v", "8", "/roms/Game.smc"}},
        {"additional switches in quotes are one word each, without the quotes",
         EmulatorBuild::dos,
         [](GameOptions&) {},
         "",
         "-k \"/my dir\" -z \"\"",
         "/emu/ZSNES.EXE  -k \"/my dir\" -z \"\" \"/roms/Game.smc\"",
         {"-k", "/my dir", "-z", "", "/roms/Game.smc"}},
        {"additional switches, Windows build",
         EmulatorBuild::windows,
         [](GameOptions& o) { o.forceHiRom = 1; },
         "",
         "-m",
         "/emu/ZSNES.EXE  -m \"/roms/Game.smc\"",
         {"-m", "/roms/Game.smc"}},
    };
    // settings is shared by all rows, so extraSwitches is reassigned on each pass rather than left
    // from the previous row.
    for (const CommandCase& c : cases) {
        RomInfo game;
        game.fileName = "Game.smc";
        game.subfolder = c.subfolder;
        GameOptions options = quietOptions();
        c.set(options);
        // An empty string means no additional switches, as in most rows.
        settings.extraSwitches = c.extraSwitches;
        EmulatorCommandLine line = composeCommandLine(game, options, c.build, settings);
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.process.arguments, c.arguments) << c.name;
        // Here the executable is the configured path as given; buildCommandLine, tested below,
        // resolves it inside the emulator folder instead.
        EXPECT_EQ(line.process.executable, "/emu/ZSNES.EXE") << c.name;
        // What users see splits into what the emulator gets.
        EXPECT_EQ(splitCommandLine(line.text.substr(settings.emulatorExe.size())), c.arguments)
            << c.name;
    }
}

// Blanks and quotes in a path are the file's own: the argument vector carries them unchanged
// and no shell ever sees the text.
TEST(ComposeCommandLine, PathsWithBlanksAndQuotesStayWhole) {
    // The blanks in both folder names check that nothing is split at a blank on the way to the
    // argument vector.
    FrontendSettings settings;
    settings.emulatorExe = "/my emu/ZSNES.EXE";
    settings.romPath = "/my roms";
    RomInfo game;
    // The embedded quotes appear unescaped inside the quoted path of the display text. Only the
    // argument vector is exact for such a name.
    game.fileName = "Say \"Hi\" (U).smc";
    game.subfolder = "Best of";
    EmulatorCommandLine line =
        composeCommandLine(game, quietOptions(), EmulatorBuild::dos, settings);
    // The executable is not quoted in the text even though it contains a blank.
    EXPECT_EQ(line.text, "/my emu/ZSNES.EXE  \"/my roms/Best of/Say \"Hi\" (U).smc\"");
    EXPECT_EQ(line.process.executable, "/my emu/ZSNES.EXE");
    EXPECT_EQ(line.process.arguments,
              std::vector<std::string>{"/my roms/Best of/Say \"Hi\" (U).smc"});
}

// One split case: the raw text, the words it must split into, and the canonical text
// commandLineWord produces for those words.
struct WordsCase {
    std::string text;
    std::vector<std::string> words;
    std::string written;  // the words written back as a command line
};

// Quotes group words and go; backslashes count only before a quote.
TEST(CommandLineWords, SplitAsACommandLineAndWrittenBackAlike) {
    using W = std::vector<std::string>;
    // Traces: a quote opening mid-word joins "a\"b c\"d" into one word "ab cd". An unclosed quote
    // runs to the end. Backslashes not followed by a quote stay as they are. Two backslashes
    // before a quote give one backslash, and the quote still groups. Three give one backslash and
    // a literal quote.
    const WordsCase cases[] = {
        {"", W{}, ""},
        {" \t ", W{}, ""},
        {"  -m \t-v 8  ", W{"-m", "-v", "8"}, "-m -v 8"},
        {"-k \"/my dir\" -z", W{"-k", "/my dir", "-z"}, "-k \"/my dir\" -z"},
        {"\"-v 8\"", W{"-v 8"}, "\"-v 8\""},
        {"a\"b c\"d", W{"ab cd"}, "\"ab cd\""},
        {"\"\" x", W{"", "x"}, "\"\" x"},
        {"\"open to the end", W{"open to the end"}, "\"open to the end\""},
        {"C:\\games\\ -m", W{"C:\\games\\", "-m"}, "C:\\games\\ -m"},
        {"\\\"quoted\\\"", W{"\"quoted\""}, "\\\"quoted\\\""},
        {"\"a b\\\\\" c", W{"a b\\", "c"}, "\"a b\\\\\" c"},
        {"\"a\\\\\\\"b\"", W{"a\\\"b"}, "a\\\\\\\"b"},
        {"\\\\\\\\\"x y\"", W{"\\\\x y"}, "\"\\\\x y\""},
    };
    // Each case is checked three ways: split the text, write the words back, and split that result
    // again to get the same words.
    for (const WordsCase& c : cases) {
        EXPECT_EQ(splitCommandLine(c.text), c.words) << c.text;
        std::string written;
        for (const std::string& word : c.words) {
            // Words are joined by single blanks, so the written text never has the leading,
            // trailing or doubled whitespace of the input rows.
            if (!written.empty()) written += ' ';
            written += commandLineWord(word);
        }
        EXPECT_EQ(written, c.written) << c.text;
        EXPECT_EQ(splitCommandLine(written), c.words) << c.text;
    }
}

// The comparisons are by address: effectiveOptions returns a reference to one of the two records,
// never a copy.
TEST(EffectiveOptions, OwnRecordWhenPresentElseTheDefaults) {
    GameOptions defaults;
    defaults.volume = 1;
    RomInfo game;
    EXPECT_EQ(&effectiveOptions(game, defaults), &defaults);
    game.options = std::make_unique<GameOptions>(defaults);
    // The own record is made to differ from the defaults, so the address check tells the two
    // objects apart in the second case.
    game.options->saveSlots = 3;
    EXPECT_EQ(&effectiveOptions(game, defaults), game.options.get());
}

// SetUp gives each test its own emulator folder. It holds a lower-case zsnes.exe whose image has
// no Windows stub text, a CRLF zsnes.cfg, and a 13200-byte all-zero zguicfg.dat. The configured
// path is upper-case ZSNES.EXE, so the executable must be found regardless of case.
class BuildCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("emu/zsnes.exe", test::executableImage(""));
        dir.write("emu/zsnes.cfg", "; c\r\nvolume=10\r\nsavedirectory=old\r\n");
        dir.write("emu/zguicfg.dat", std::vector<uint8_t>(13200, 0));
        emulator.folder = dir.file("emu");
        emulator.build = EmulatorBuild::dos;
        // The emulator record and the frontend settings are given the same upper-case path in one
        // chained assignment.
        emulator.executable = settings.emulatorExe = dir.file("emu/ZSNES.EXE");
        settings.romPath = "/roms";
        settings.saveDirectory = "/Saves";
        defaults = quietOptions();
        game.fileName = "Game.smc";
    }

    TestFolder dir;
    EmulatorSetup emulator;
    FrontendSettings settings;
    GameOptions defaults;
    RomInfo game;
    RecordingMessages messages;
};

// With no own record, the defaults drive the switches (forceLoRom gives -l). Their volume of 77
// reaches neither file, which stay byte for byte as written in SetUp.
TEST_F(BuildCommandLine, WithoutOwnRecordUsesTheDefaultsAndWritesNothing) {
    defaults.forceLoRom = 1;
    defaults.volume = 77;
    EmulatorCommandLine line = buildCommandLine(game, emulator, defaults, settings, messages);
    EXPECT_EQ(line.text, dir.file("emu/ZSNES.EXE") + "  -l \"/roms/Game.smc\"");
    EXPECT_EQ(asText(dir.read("emu/zsnes.cfg")), "; c\r\nvolume=10\r\nsavedirectory=old\r\n");
    EXPECT_EQ(dir.read("emu/zguicfg.dat"), std::vector<uint8_t>(13200, 0));
}

// mouseWrap is a value whose effect shows in zguicfg.dat; forceHiRom shows in the switches as -h.
TEST_F(BuildCommandLine, OwnRecordIsWrittenIntoBothFilesAndUsed) {
    game.options = std::make_unique<GameOptions>(quietOptions());
    game.options->forceHiRom = 1;
    game.options->volume = 55;
    game.options->mouseWrap = 1;
    EmulatorCommandLine line = buildCommandLine(game, emulator, defaults, settings, messages);
    EXPECT_EQ(line.text, dir.file("emu/ZSNES.EXE") + "  -h \"/roms/Game.smc\"");
    // The rewritten file comes back upper-cased, the comment line included, with a blank after
    // each '=' and the CRLF endings kept. The save directory is taken from settings, not from the
    // old file.
    EXPECT_EQ(asText(dir.read("emu/zsnes.cfg")), "; C\r\nVOLUME= 55\r\nSAVEDIRECTORY= /Saves\r\n");
    // The own record's mouseWrap of 1 is expected at byte 3 of the 13200-byte file.
    EXPECT_EQ(dir.read("emu/zguicfg.dat")[3], 1);
    EXPECT_TRUE(messages.shown.empty());
}

// An own record equal to the defaults still counts until the database drops it.
TEST_F(BuildCommandLine, OwnRecordEqualToTheDefaultsIsStillWritten) {
    // The volume already matches the file's 10, so only the rewrite's upper-casing and the save
    // directory show that a write took place.
    defaults.volume = 10;
    game.options = std::make_unique<GameOptions>(defaults);
    buildCommandLine(game, emulator, defaults, settings, messages);
    EXPECT_EQ(asText(dir.read("emu/zsnes.cfg")), "; C\r\nVOLUME= 10\r\nSAVEDIRECTORY= /Saves\r\n");
}

// The executable found on disk (lower case) is started, with the emulator folder as working folder
// and the ROM path as the only argument.
TEST_F(BuildCommandLine, StartsTheExecutableFoundInTheEmulatorFolder) {
    EmulatorCommandLine line = buildCommandLine(game, emulator, defaults, settings, messages);
    EXPECT_EQ(line.process.executable, dir.file("emu/zsnes.exe"));
    EXPECT_EQ(line.process.workingFolder, dir.file("emu"));
    EXPECT_EQ(line.process.arguments, std::vector<std::string>{"/roms/Game.smc"});
}

// Before an emulator is configured its folder is empty. The settings files of some other
// emulator that happen to lie in the current folder are then neither read nor rewritten.
TEST(NoEmulatorConfigured, SettingsFilesInTheCurrentFolderAreLeftAlone) {
    // The test switches the current folder into a temporary folder that holds another emulator's
    // settings files, then runs every path that reads or writes them.
    TestFolder dir;
    const std::string text = "; c\r\nvolume=10\r\nsavedirectory=old\r\n";
    std::vector<uint8_t> gui(13200, 0);
    // A non-zero byte, so that if the file were read, the options would no longer match
    // quietOptions at the sameOptions check.
    gui[3] = 1;
    dir.write("zsnes.cfg", text);
    dir.write("zguicfg.dat", gui);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());

    // An empty executable path gives an EmulatorSetup with an empty folder, which the first
    // expectation confirms.
    const EmulatorSetup none = detectEmulator("");
    GameOptions options = quietOptions();
    RecordingMessages messages;
    readEmulatorFiles(none.folder, none.build, options, messages);
    writeEmulatorFiles(none.folder, none.build, options, "/Saves", messages);
    RomInfo game;
    game.fileName = "Game.smc";
    game.options = std::make_unique<GameOptions>(options);
    FrontendSettings settings;
    buildCommandLine(game, none, options, settings, messages);
    // The current folder is restored before any expectation is checked, so later tests do not run
    // inside the temporary folder.
    std::filesystem::current_path(before);

    EXPECT_TRUE(none.folder.empty());
    EXPECT_TRUE(sameOptions(options, quietOptions()));
    EXPECT_EQ(asText(dir.read("zsnes.cfg")), text);
    EXPECT_EQ(dir.read("zguicfg.dat"), gui);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qvr
