// The real Windows stand-in under Wine and the real DOS stand-in under DOSBox: each records the
// command line it was given and writes its screenshot and save state into the save folder
// named in its settings file. Skipped where Wine, DOSBox or the built programs are missing.
#include "support/standin_runners.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "emulator/foreign_paths.h"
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

std::vector<uint8_t> bytes(const std::string& path) {
    return platform::readWholeFile(path).value_or(std::vector<uint8_t>{});
}

std::string text(const std::string& path) {
    std::vector<uint8_t> read = bytes(path);
    return std::string(read.begin(), read.end());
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
              "FRAMESKIP = 0\r\nSAVEDIRECTORY = " + wineDrivePath(dir.file("save")) + "\r\n");
    const std::string rom = wineDrivePath(dir.file("roms/Spiel Äö ゲーム.smc"));

    ChildCommand command;
    command.argv = {"wine", "ZSNESW.EXE", "-7", rom};
    command.workingFolder = dir.file("emu");
    command.environment = test::wineEnvironment(dir.path());
    command.environment["QVR_STANDIN_EXIT"] = "3";
    command.outputFile = dir.file("wine.txt");
    command.timeout = kRunnerTimeout;
    ChildRun run = test::runChild(command);
    test::stopWineServer(command.environment);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut) << run.output;

    // Wine hands the program's exit code on.
    EXPECT_EQ(run.exitCode, 3) << run.output;
    StandinRecord record = test::readStandinRecord(dir.file("emu/standin_args.txt"));
    EXPECT_EQ(record.build, "windows");
    EXPECT_EQ(record.workingFolder, wineDrivePath(dir.file("emu")));
    EXPECT_EQ(record.saveDirectory, wineDrivePath(dir.file("save")));
    EXPECT_TRUE(record.commandLine.ends_with(" -7 \"" + rom + "\"")) << record.commandLine;
    EXPECT_EQ(record.exitCode, 3);
    EXPECT_TRUE(test::isStandinBmp(bytes(dir.file("save/IMAG0001.BMP"))));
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
    // Only the emulator's folder and the save folder are mounted. One session runs the
    // program once for each tail and keeps each record.
    std::vector<std::string> autoexec = {"mount C \"" + dir.file("emu") + "\"",
                                         "mount D \"" + dir.file("save") + "\"",
                                         "SET QVR_STANDIN_EXIT=3", "C:"};
    for (size_t i = 0; i < runs.size(); ++i) {
        autoexec.push_back("ZSNES.EXE" + runs[i].tail);
        autoexec.push_back("COPY STANDIN.TXT RUN" + std::to_string(i) + ".TXT");
    }
    dir.write("dosbox.conf", test::dosboxConfiguration(autoexec));

    ChildCommand command;
    command.argv = {"dosbox", "-conf", dir.file("dosbox.conf")};
    command.workingFolder = dir.file("emu");
    command.environment = test::dosboxEnvironment(dir.file("home"));
    command.outputFile = dir.file("dosbox.txt");
    command.timeout = kRunnerTimeout;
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
        EXPECT_TRUE(
            test::isStandinBmp(bytes(dir.file("save/IMAG000" + std::to_string(i + 1) + ".BMP"))));
        if (!runs[i].state.empty()) {
            std::string base = runs[i].state.substr(0, runs[i].state.find('.'));
            EXPECT_EQ(text(dir.file("save/" + runs[i].state)),
                      "QVR stand-in state 1 of " + base + "\n");
        }
    }
    // The last run had no game: three states in all.
    EXPECT_EQ(platform::findFiles(dir.file("save"), "*.ZST").size(), 3u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("home")));
}

}  // namespace
}  // namespace qvr
