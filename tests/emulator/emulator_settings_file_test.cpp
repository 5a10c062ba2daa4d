/*
 * Tests the text settings file of each build. readEmulatorSettings finds keys and parses their
 * numbers into a GameOptions record, writeEmulatorSettings rewrites the values in place, and
 * writeEmulatorSaveDirectory changes only the save folder. The helpers readText and rewriteText
 * run one call on a fresh folder and expect that no message was shown. Records start as kUntouched
 * bytes so that fields the file does not set can be spotted. Later tests cover lookup that ignores
 * case, missing, read-only, too large and unwritable files, and a write followed by a read.
 */
#include "emulator/emulator_settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "emulator/emulator_fixtures.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::asText;
using test::RecordingMessages;
using test::ShownMessage;
using test::TestFolder;

// Every record byte holds this before a read, so a field that still holds 99 was not set by the
// file.
constexpr uint8_t kUntouched = 99;

// A hand-edited settings file: lower and mixed case, comments, a key on the first line, a
// SOUNDRATE line before the SOUND line and text after a value.
const std::string kUserFile =
    "frameskip=9\r\n"
    "; ZSNES configuration file\r\n"
    "frameskip = 0\r\n"
    "AutoFrameskip=1\r\n"
    "; Volume = 12 only in a comment\r\n"
    "Execute=100  ; percent\r\n"
    "VideoMode=2\r\n"
    "SoundRate=3\r\n"
    "Sound=1\r\n"
    "Stereo=0\r\n"
    "ReverseStereo=0\r\n"
    "GUIDisable=0\r\n"
    "NewGfx=1\r\n"
    "Scanlines=0\r\n"
    "Interpolation=0\r\n"
    "VSync=0\r\n"
    "EnterSkip=1\r\n"
    "Force8Bit=0\r\n"
    "EchoDisable=0\r\n"
    "Volume=300\r\n"
    "DontSave=0\r\n"
    "Pl34To12Share=0\r\n"
    "Player1Device=1\r\n"
    "Player2Device=0\r\n"
    "SaveDirectory=c:\\zsnes\\saves\r\n"
    "KeepMe = Some Text\r\n";

// frameskip is nonzero here, so autoFrameskip is written as 0 even though it is 1 in this record.
GameOptions distinctOptions() {
    GameOptions o;
    o.frameskip = 5;
    o.autoFrameskip = 1;
    o.executePercent = 120;
    o.videoMode = 4;
    o.sound = 1;
    o.sampleRate = 6;
    o.stereo = 1;
    o.reverseStereo = 1;
    o.disableGui = 1;
    o.newGraphicsEngine = 0;
    o.scanlines = 2;
    o.interpolation = 1;
    o.vsync = 1;
    o.skipEnter = 0;
    o.force8BitSound = 1;
    o.disableEcho = 1;
    o.volume = 80;
    o.dontSave = 1;
    o.pl34AsPl12 = 1;
    o.player1Device = 7;
    o.player2Device = 3;
    return o;
}

GameOptions untouchedOptions() {
    GameOptions o;
    std::fill_n(optionBytes(o), sizeof(GameOptions), kUntouched);
    return o;
}

// Writes the text under the build's lower-case file name and reads it into an untouched record.
GameOptions readText(const std::string& text, EmulatorBuild build = EmulatorBuild::dos) {
    TestFolder dir;
    dir.write(build == EmulatorBuild::dos ? "zsnes.cfg" : "zsnesw.cfg", text);
    GameOptions options = untouchedOptions();
    RecordingMessages messages;
    readEmulatorSettings(dir.path(), build, options, messages);
    EXPECT_TRUE(messages.shown.empty());
    return options;
}

// Always rewrites the DOS build's file.
std::string rewriteText(const std::string& text, const GameOptions& options,
                        const std::string& saveDirectory = "/saves") {
    TestFolder dir;
    dir.write("zsnes.cfg", text);
    RecordingMessages messages;
    writeEmulatorSettings(dir.path(), EmulatorBuild::dos, options, saveDirectory, messages);
    EXPECT_TRUE(messages.shown.empty());
    return asText(dir.read("zsnes.cfg"));
}

TEST(ReadEmulatorSettings, ReadsAHandEditedFile) {
    GameOptions o = readText(kUserFile);
    EXPECT_EQ(o.frameskip, 0);  // the first line never counts
    EXPECT_EQ(o.autoFrameskip, 1);
    // "Execute=100  ; percent" reads as 100: the number ends at the first blank, so the text after
    // it is ignored.
    EXPECT_EQ(o.executePercent, 100);
    EXPECT_EQ(o.videoMode, 2);
    EXPECT_EQ(o.sound, 3);  // SOUND matches the SOUNDRATE line that comes first
    EXPECT_EQ(o.sampleRate, 3);
    EXPECT_EQ(o.newGraphicsEngine, 1);
    EXPECT_EQ(o.skipEnter, 1);
    EXPECT_EQ(o.volume, 44);  // 300, low 8 bits
    EXPECT_EQ(o.player1Device, 1);
    EXPECT_EQ(o.player2Device, 0);
    EXPECT_EQ(o.saveSlots, kUntouched);  // not a settings-file field
}

// field is a pointer to member, so each case names the single byte it checks.
struct ReadCase {
    const char* name;
    std::string text;
    uint8_t GameOptions::*field;
    uint8_t expected;
};

TEST(ReadEmulatorSettings, KeyAndValueRules) {
    using namespace std::string_literals;
    // Most texts start with a comment or an empty line because a key on the first line never
    // counts. Values keep their low 8 bits: 300 gives 44, while an overflowing number and -1 both
    // give 255, and a value with no digits gives 0. When a key's line has no "=", the value is
    // taken after the next "=" further on, even one on another key's line; with no "=" left the
    // field is untouched. Text after a zero byte is not seen.
    const std::vector<ReadCase> cases = {
        {"lower-case key", "; c\r\nframeskip = 3\r\n", &GameOptions::frameskip, 3},
        {"key on the first line", "FRAMESKIP=4\r\n", &GameOptions::frameskip, kUntouched},
        {"key in a comment", "; c\r\n; FRAMESKIP = 1\r\n", &GameOptions::frameskip, kUntouched},
        {"key after other text", "; c\r\nX FRAMESKIP=1\r\n", &GameOptions::frameskip, kUntouched},
        {"indented key", "; c\r\n  FRAMESKIP=1\r\n", &GameOptions::frameskip, kUntouched},
        {"prefix match", "; c\r\nSOUNDRATE=4\r\nSOUND=1\r\n", &GameOptions::sound, 4},
        {"low 8 bits", "\r\nVOLUME=300\r\n", &GameOptions::volume, 44},
        {"huge number", "\r\nVOLUME=99999999999999999999\r\n", &GameOptions::volume, 255},
        {"negative", "\r\nVOLUME=-1\r\n", &GameOptions::volume, 255},
        {"blanks, sign, trailing text", "\r\nVOLUME =   +7 ; loud\r\n", &GameOptions::volume, 7},
        {"no digits", "\r\nVOLUME=loud\r\n", &GameOptions::volume, 0},
        {"\"=\" on a later line", "\r\nFRAMESKIP\r\nEXECUTE=100\r\n", &GameOptions::frameskip, 100},
        {"no \"=\" after the key", "\r\nFRAMESKIP 3\r\n", &GameOptions::frameskip, kUntouched},
        {"bare line feeds", "; c\nFRAMESKIP=2\nVOLUME=9\n", &GameOptions::volume, 9},
        {"no final line end", "; c\r\nVOLUME=9", &GameOptions::volume, 9},
        {"key after a zero byte", "; c\r\nX=1\0\r\nVOLUME=9\r\n"s, &GameOptions::volume,
         kUntouched},
    };
    // .* applies the member pointer to the returned record.
    for (const ReadCase& c : cases) EXPECT_EQ(readText(c.text).*c.field, c.expected) << c.name;
}

// One folder holds both files in different mixed cases, and each build picks out its own.
TEST(ReadEmulatorSettings, EachBuildReadsItsOwnFileFoundWithoutRegardToCase) {
    TestFolder dir;
    dir.write("ZSNES.CFG", "\r\nVOLUME=10\r\n");
    dir.write("ZsnesW.Cfg", "\r\nVOLUME=20\r\n");
    RecordingMessages messages;
    GameOptions dos, windows;
    readEmulatorSettings(dir.path(), EmulatorBuild::dos, dos, messages);
    readEmulatorSettings(dir.path(), EmulatorBuild::windows, windows, messages);
    EXPECT_EQ(dos.volume, 10);
    EXPECT_EQ(windows.volume, 20);
}

// A folder named zsnes.cfg does not count as the file, and the windows build's file does not exist
// at all. Neither case changes the record or shows a message.
TEST(ReadEmulatorSettings, MissingFileChangesNothingSilently) {
    TestFolder dir;
    dir.write("zsnes.cfg/inside", "a folder of that name is no settings file");
    GameOptions options = untouchedOptions();
    RecordingMessages messages;
    readEmulatorSettings(dir.path(), EmulatorBuild::dos, options, messages);
    readEmulatorSettings(dir.path(), EmulatorBuild::windows, options, messages);
    EXPECT_TRUE(sameOptions(options, untouchedOptions()));
    EXPECT_TRUE(messages.shown.empty());
}

// The whole file comes back upper-cased except the save folder value. Rewritten values follow "= "
// and replace the rest of their line. The key on the first line and blanks before "=" are kept.
TEST(WriteEmulatorSettings, RewritesAHandEditedFile) {
    const std::string expected =
        "FRAMESKIP=9\r\n"
        "; ZSNES CONFIGURATION FILE\r\n"
        "FRAMESKIP = 5\r\n"
        "AUTOFRAMESKIP= 0\r\n"  // a fixed frameskip rules out the automatic one
        "; VOLUME = 12 ONLY IN A COMMENT\r\n"
        "EXECUTE= 120\r\n"  // the rest of the line is dropped
        "VIDEOMODE= 4\r\n"
        "SOUNDRATE= 6\r\n"  // SOUND wrote 1 here, then SOUNDRATE wrote over it
        "SOUND=1\r\n"
        "STEREO= 1\r\n"
        "REVERSESTEREO= 1\r\n"
        "GUIDISABLE= 1\r\n"
        "NEWGFX= 0\r\n"
        "SCANLINES= 2\r\n"
        "INTERPOLATION= 1\r\n"
        "VSYNC= 1\r\n"
        "ENTERSKIP= 0\r\n"
        "FORCE8BIT= 1\r\n"
        "ECHODISABLE= 1\r\n"
        "VOLUME= 80\r\n"
        "DONTSAVE= 1\r\n"
        "PL34TO12SHARE= 1\r\n"
        "PLAYER1DEVICE= 7\r\n"
        "PLAYER2DEVICE= 3\r\n"
        "SAVEDIRECTORY= /home/Me/Saves\r\n"  // the only text not upper-cased
        "KEEPME = SOME TEXT\r\n";
    EXPECT_EQ(rewriteText(kUserFile, distinctOptions(), "/home/Me/Saves"), expected);
}

// With frameskip 2 an autoFrameskip of 1 is written as 0. With frameskip 0 it is written as
// stored.
TEST(WriteEmulatorSettings, AutoFrameskipIsWrittenOnlyWithoutAFixedFrameskip) {
    GameOptions options;
    options.autoFrameskip = 1;
    options.frameskip = 2;
    EXPECT_EQ(rewriteText("\r\nAUTOFRAMESKIP=1\r\n", options), "\r\nAUTOFRAMESKIP= 0\r\n");
    options.frameskip = 0;
    EXPECT_EQ(rewriteText("\r\nAUTOFRAMESKIP=0\r\n", options), "\r\nAUTOFRAMESKIP= 1\r\n");
}

struct RewriteCase {
    const char* name;
    std::string before;
    std::string after;
};

// Written with frameskip 5 and volume 80.
TEST(WriteEmulatorSettings, KeepsEveryOtherLineWhateverTheLineEnds) {
    using namespace std::string_literals;
    // The "\"=\" on a later line" case writes frameskip's value over OTHER's value. Everything
    // from a zero byte on, including the lower-case "volume=3", is kept byte for byte and is not
    // upper-cased.
    const std::vector<RewriteCase> cases = {
        {"no blanks around \"=\"", "; c\r\nFRAMESKIP=0\r\n", "; C\r\nFRAMESKIP= 5\r\n"},
        {"blanks before \"=\" stay", "\r\nFRAMESKIP  = 0\r\n", "\r\nFRAMESKIP  = 5\r\n"},
        {"value line is empty", "\r\nFRAMESKIP=\r\nX=1\r\n", "\r\nFRAMESKIP= 5\r\nX=1\r\n"},
        {"bare line feeds", "; c\nFRAMESKIP=0\nVOLUME=10\nOTHER=1\nLAST=2\n",
         "; C\nFRAMESKIP= 5\nVOLUME= 80\nOTHER=1\nLAST=2\n"},
        {"mixed line ends", "; c\r\nVOLUME=10\nOTHER=1\r\n", "; C\r\nVOLUME= 80\nOTHER=1\r\n"},
        {"no final line end", "; c\r\nOTHER=1\r\nVOLUME=10", "; C\r\nOTHER=1\r\nVOLUME= 80"},
        {"\"=\" on a later line", "; c\r\nFRAMESKIP\r\nOTHER=1\r\nLAST=2\r\n",
         "; C\r\nFRAMESKIP\r\nOTHER= 5\r\nLAST=2\r\n"},
        {"bytes after a zero byte kept", "; c\r\nVOLUME=1\r\n\0tail\r\nvolume=3\r\n"s,
         "; C\r\nVOLUME= 80\r\n\0tail\r\nvolume=3\r\n"s},
        {"value just before a zero byte", "\r\nVOLUME=1\0xyz"s, "\r\nVOLUME= 80\0xyz"s},
        {"no key at all: only upper-cased", "a=1\r\nb=2", "A=1\r\nB=2"},
    };
    GameOptions options;
    options.frameskip = 5;
    options.volume = 80;
    for (const RewriteCase& c : cases) EXPECT_EQ(rewriteText(c.before, options), c.after) << c.name;
}

// The 260-character folder replaces the single "A" whole. The line after it is kept, so the file
// grows instead of cutting the value short.
TEST(WriteEmulatorSettings, LongSaveFolderGrowsTheFile) {
    const std::string folder = "/" + std::string(259, 'x');
    EXPECT_EQ(rewriteText("\r\nSAVEDIRECTORY=A\r\nLAST=1\r\n", GameOptions{}, folder),
              "\r\nSAVEDIRECTORY= " + folder + "\r\nLAST=1\r\n");
}

TEST(WriteEmulatorSettings, NeverCreatesTheFile) {
    TestFolder dir;
    RecordingMessages messages;
    writeEmulatorSettings(dir.path(), EmulatorBuild::dos, GameOptions{}, "/s", messages);
    writeEmulatorSettings(dir.path(), EmulatorBuild::windows, GameOptions{}, "/s", messages);
    // The folder stays empty: neither build's file is created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(messages.shown.empty());
}

// The upper-case name is found for the windows build. The rewritten file keeps that name and loses
// its read-only mark, and no lower-case file appears next to it.
TEST(WriteEmulatorSettings, ReplacesAReadOnlyFileFoundWithoutRegardToCase) {
    TestFolder dir;
    std::string path = dir.write("ZSNESW.CFG", "; c\r\nvolume=1\r\n");
    platform::setReadOnly(path);
    GameOptions options;
    options.volume = 50;
    RecordingMessages messages;
    writeEmulatorSettings(dir.path(), EmulatorBuild::windows, options, "/s", messages);
    EXPECT_EQ(asText(dir.read("ZSNESW.CFG")), "; C\r\nVOLUME= 50\r\n");
    EXPECT_FALSE(platform::isReadOnly(path));
    EXPECT_FALSE(platform::fileExists(dir.file("zsnesw.cfg")));
    EXPECT_TRUE(messages.shown.empty());
}

// A full disk, made with a file-size limit (which binds root too) in a child process: the old
// file stays whole and the user is told.
TEST(WriteEmulatorSettings, FailedWriteKeepsTheOldFileAndSaysSo) {
    TestFolder dir;
    const std::string original = "; c\r\nSAVEDIRECTORY=A\r\n";
    dir.write("zsnes.cfg", original);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child, so the message can be recorded.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        // A 100-byte limit is too small for a file holding a 201-character save folder.
        setrlimit(RLIMIT_FSIZE, &limit);
        RecordingMessages messages;
        writeEmulatorSettings(dir.path(), EmulatorBuild::dos, GameOptions{},
                              "/" + std::string(200, 's'), messages);
        const std::vector<ShownMessage> expected = {
            {"Could not open ZSNES cfg for writing!\nFile too large", "Error Writing Cfg"}};
        // _exit skips atexit handlers in the child. The exit code alone tells the parent whether
        // exactly this one message was shown.
        _exit(messages.shown == expected ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the message should have been shown once";
    // The failed write left the original contents in place.
    EXPECT_EQ(asText(dir.read("zsnes.cfg")), original);
}

// At 16 MiB plus one byte the file is refused. Reading and writing each show the same message, the
// volume stays untouched and the file keeps its size.
TEST(EmulatorSettings, FileTooLargeToLoadIsReportedAndLeftAlone) {
    TestFolder dir;
    std::string path = dir.write("zsnes.cfg", "\r\nVOLUME=9\r\n");
    std::filesystem::resize_file(path, (uint64_t(16) << 20) + 1);  // sparse: no disk used
    RecordingMessages messages;
    GameOptions options = untouchedOptions();
    readEmulatorSettings(dir.path(), EmulatorBuild::dos, options, messages);
    writeEmulatorSettings(dir.path(), EmulatorBuild::dos, options, "/s", messages);
    EXPECT_EQ(options.volume, kUntouched);
    const ShownMessage loadFailed{"Could not allocate config buffer!!", "Config Error"};
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{loadFailed, loadFailed}));
    EXPECT_EQ(platform::fileSize(path), (uint64_t(16) << 20) + 1);
}

// kUserFile keeps its SOUNDRATE line ahead of its SOUND line, which is why sampleRate is set equal
// to sound before the round trip.
TEST(EmulatorSettings, WhatIsWrittenReadsBack) {
    TestFolder dir;
    dir.write("zsnes.cfg", kUserFile);
    RecordingMessages messages;
    GameOptions written = distinctOptions();
    written.sampleRate = written.sound;  // SOUND and SOUNDRATE share the first line
    writeEmulatorSettings(dir.path(), EmulatorBuild::dos, written, "/s", messages);
    GameOptions read;
    readEmulatorSettings(dir.path(), EmulatorBuild::dos, read, messages);
    written.autoFrameskip = 0;  // written as 0 beside a fixed frameskip
    EXPECT_TRUE(sameOptions(read, written));
}

// The expected text shows every other line upper-cased and the volume line rewritten with its
// trailing text dropped, while the save folder line keeps its blank before "=".
TEST(WriteEmulatorSaveDirectory, ChangesOnlyTheSaveFolderAndWritesOnlyWhenItChanges) {
    TestFolder dir;
    RecordingMessages messages;
    dir.write("zsnes.cfg",
              "; mine\r\nframeskip = 3\r\nVolume=250 ; loud\r\nSAVEDIRECTORY = /s\r\n");
    writeEmulatorSaveDirectory(dir.path(), EmulatorBuild::dos, "D:\\", messages);
    EXPECT_EQ(asText(dir.read("zsnes.cfg")),
              "; MINE\r\nFRAMESKIP = 3\r\nVOLUME= 250\r\nSAVEDIRECTORY = D:\\\r\n");

    // The same folder again: the file is not touched (read-only, it would fail loudly).
    ASSERT_TRUE(platform::setReadOnly(dir.file("zsnes.cfg")));
    // Same folder as before: the file is not written, so it stays read-only and no failure message
    // is shown.
    writeEmulatorSaveDirectory(dir.path(), EmulatorBuild::dos, "D:\\", messages);
    EXPECT_TRUE(platform::isReadOnly(dir.file("zsnes.cfg")));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace qvr
