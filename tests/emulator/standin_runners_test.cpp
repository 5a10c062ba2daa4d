// The real Windows stand-in under Wine and the real DOS stand-in under DOSBox: each records the
// command line it was given and writes its screenshot and save state into the save folder
// named in its settings file. Skipped where Wine, DOSBox or the built programs are missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "emulator/standin_pictures.h"
#include "platform/file_system.h"
#include "support/child_process.h"
#include "support/standin_record.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::ChildCommand;
using test::ChildRun;
using test::standinPath;
using test::StandinRecord;
using test::TestFolder;

constexpr auto kRunnerTimeout = std::chrono::seconds(150);

std::string text(const std::string& path) {
    std::vector<uint8_t> bytes = platform::readWholeFile(path).value_or(std::vector<uint8_t>{});
    return std::string(bytes.begin(), bytes.end());
}

// The path as Wine shows it: drive Z: is the root of the file system.
std::string winePath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

void prepareFolders(const TestFolder& dir, const std::string& programPath,
                    const std::string& programName) {
    for (const char* sub : {"emu", "save", "home"})
        std::filesystem::create_directories(dir.file(sub));
    std::filesystem::copy_file(programPath, dir.file("emu/" + programName));
    // Taken before the run: the new screenshot gets the next number.
    dir.write("save/IMAG0000.PNG", "old");
}

TEST(StandinUnderWine, RecordsItsCommandLineAndWritesIntoTheSaveFolder) {
    if (!test::programInPath("wine") || !platform::fileExists(standinPath("wine/ZSNESW.EXE")))
        GTEST_SKIP() << "needs wine and the MinGW-w64 built stand-in";
    TestFolder dir;
    prepareFolders(dir, standinPath("wine/ZSNESW.EXE"), "ZSNESW.EXE");
    dir.write("emu/zsnesw.cfg",
              "FRAMESKIP = 0\r\nSAVEDIRECTORY = " + winePath(dir.file("save")) + "\r\n");
    const std::string rom = winePath(dir.file("roms/Spiel Äö ゲーム.smc"));

    // A prefix of its own, no display, no dialog offering Mono or Gecko, and a UTF-8 locale so
    // that names beyond ASCII reach the program unchanged.
    const std::map<std::string, std::optional<std::string>> environment = {
        {"WINEPREFIX", dir.file("wineprefix")},
        {"WINEDEBUG", "-all"},
        {"WINEDLLOVERRIDES", "mscoree,mshtml="},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"HOME", dir.file("home")},
        {"LC_ALL", "C.UTF-8"},
        {"QVR_STANDIN_EXIT", "3"},
    };
    ChildCommand command{{"wine", "ZSNESW.EXE", "-7", rom},
                         dir.file("emu"),
                         environment,
                         dir.file("wine.txt"),
                         kRunnerTimeout};
    ChildRun run = test::runChild(command);
    test::runChild({{"wineserver", "-k"}, "", environment, "", std::chrono::seconds(30)});
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << run.output;

    EXPECT_EQ(run.exitCode, 3) << run.output;
    StandinRecord record = test::readStandinRecord(dir.file("emu/standin_args.txt"));
    EXPECT_EQ(record.build, "windows");
    EXPECT_EQ(record.workingFolder, winePath(dir.file("emu")));
    EXPECT_EQ(record.saveDirectory, winePath(dir.file("save")));
    EXPECT_TRUE(record.commandLine.ends_with(" -7 \"" + rom + "\"")) << record.commandLine;
    EXPECT_EQ(record.exitCode, 3);
    EXPECT_TRUE(test::isStandinBmp(
        platform::readWholeFile(dir.file("save/IMAG0001.BMP")).value_or(std::vector<uint8_t>{})));
    EXPECT_EQ(text(dir.file("save/Spiel Äö ゲーム.zst")),
              "QVR stand-in state 1 of Spiel Äö ゲーム\n");
}

struct DosRun {
    std::string tail;   // as typed after the program's name
    std::string state;  // the state file it writes; empty: none
};

TEST(StandinUnderDosbox, RecordsItsCommandTailAndWritesIntoTheSaveFolder) {
    if (!test::programInPath("dosbox") || !platform::fileExists(standinPath("dosbox/ZSNES.EXE")))
        GTEST_SKIP() << "needs dosbox and the nasm built stand-in";
    const std::vector<DosRun> runs = {
        {"  -7 \"D:\\GAME.SMC\"", "GAME.ZST"},
        {" -1 1 E:\\ROMS\\SUPER.SFC", "SUPER.ZST"},
        {" GAME2", "GAME2.ZST"},
        {"", ""},
    };
    TestFolder dir;
    prepareFolders(dir, standinPath("dosbox/ZSNES.EXE"), "ZSNES.EXE");
    dir.write("emu/ZSNES.CFG", "FRAMESKIP = 0\r\nSAVEDIRECTORY = D:\\\r\n");
    // Only the emulator's and the save folder are mounted; the configuration is all DOSBox
    // reads, and HOME points into the test folder so no user configuration is made or read.
    // One session runs the program once for each tail and keeps each record.
    std::string autoexec = "mount C \"" + dir.file("emu") + "\"\nmount D \"" + dir.file("save") +
                           "\"\nSET QVR_STANDIN_EXIT=3\nC:\n";
    for (size_t i = 0; i < runs.size(); ++i)
        autoexec +=
            "ZSNES.EXE" + runs[i].tail + "\nCOPY STANDIN.TXT RUN" + std::to_string(i) + ".TXT\n";
    dir.write("dosbox.conf",
              "[sdl]\nfullscreen=false\noutput=surface\n"
              "[cpu]\ncycles=max\n"
              "[mixer]\nnosound=true\n"
              "[speaker]\npcspeaker=false\n"
              "[sblaster]\nsbtype=none\n"
              "[gus]\ngus=false\n"
              "[midi]\nmpu401=none\nmididevice=none\n"
              "[dos]\nkeyboardlayout=none\n"
              "[autoexec]\n" +
                  autoexec + "exit\n");
    ChildCommand command{{"dosbox", "-conf", dir.file("dosbox.conf")},
                         dir.file("emu"),
                         {{"SDL_VIDEODRIVER", "dummy"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"DISPLAY", std::nullopt},
                          {"HOME", dir.file("home")}},
                         dir.file("dosbox.txt"),
                         kRunnerTimeout};
    ChildRun run = test::runChild(command);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << run.output;

    // DOSBox ends with 0 whatever the program's exit code: only the record carries it.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].tail);
        StandinRecord record =
            test::readStandinRecord(dir.file("emu/RUN" + std::to_string(i) + ".TXT"));
        EXPECT_EQ(record.build, "dos");
        EXPECT_EQ(record.workingFolder, "C:\\");
        EXPECT_EQ(record.saveDirectory, "D:\\");
        EXPECT_EQ(record.commandTail, runs[i].tail);
        EXPECT_EQ(record.exitCode, 3);
        std::string screenshot = "save/IMAG000" + std::to_string(i + 1) + ".BMP";
        EXPECT_TRUE(test::isStandinBmp(
            platform::readWholeFile(dir.file(screenshot)).value_or(std::vector<uint8_t>{})));
        if (!runs[i].state.empty()) {
            std::string base = runs[i].state.substr(0, runs[i].state.find('.'));
            EXPECT_EQ(text(dir.file("save/" + runs[i].state)),
                      "QVR stand-in state 1 of " + base + "\n");
        }
    }
    // Three states and the screenshots beside the one that was there: the last run had no game.
    EXPECT_EQ(platform::findFiles(dir.file("save"), "*.ZST").size(), 3u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("home")));
}

}  // namespace
}  // namespace qvr
