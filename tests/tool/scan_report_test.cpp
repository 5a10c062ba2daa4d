// qvrtool scan and qvrtool report, run as a script would run them.
#include <filesystem>
#include <regex>

#include "app/game_database.h"
#include "app/settings_file.h"
#include "library/scan_fixtures.h"
#include "platform/file_system.h"
#include "support/file_size_limit.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

// Report files are compared as text, CRLF line ends included.
std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Every test gets a fresh folder; run starts qvrtool with home as its current folder, so commands
// without --home take their program folder from there.
class ScanReportTool : public ::testing::Test {
protected:
    // A program folder "home" without qvr.cfg: the first-run folders home/GAMES and home/SAVE.
    ScanReportTool() {
        // Only the folders are made; with no qvr.cfg, qvrtool falls back to the first-run
        // defaults, which point at them.
        std::filesystem::create_directories(folder.file("home/GAMES"));
        std::filesystem::create_directories(folder.file("home/SAVE"));
    }
    std::string home() const { return folder.file("home"); }
    ToolProcess run(std::vector<std::string> arguments) const {
        return runQvrtool(folder, arguments, home());
    }

    TestFolder folder;
};

TEST_F(ScanReportTool, ScanThenReportFromTheProgramFolder) {
    const auto image = romBytes(1);
    folder.write("home/GAMES/one.smc", image);
    // The same image twice plus a different one give 3 games, 2 unique, and broken.zip is the one
    // problem archive.
    folder.write("home/GAMES/Sub/same.sfc", image);
    folder.write("home/GAMES/Jap.smc", romBytes(2, 0));
    folder.write("home/GAMES/broken.zip", "no archive");

    const ToolProcess scan = run({"scan"});
    EXPECT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_EQ(scan.err, "");  // no progress when standard error is no terminal
    EXPECT_TRUE(std::regex_match(
        scan.out, std::regex("3 games, 2 unique, 1 problem archives, [0-9]+\\.[0-9]{2} seconds\n")))
        << scan.out;
    GameLibrary stored;
    // The scan's result is read straight back from qvr.dat.
    ASSERT_EQ(readLibraryFile(folder.file("home/qvr.dat"), stored, false),
              LibraryLoadResult::loaded);
    EXPECT_EQ(stored.gameCount(), 3);
    // broken.zip is stored in the error list under its full path.
    EXPECT_EQ(stored.zipsWithErrors,
              (std::vector<SideListNode>{{folder.file("home/GAMES/broken.zip"), 200, 0}}));

    const ToolProcess report = run({"report"});
    EXPECT_EQ(report.exitCode, 0) << report.err;
    // report prints the path of the file it wrote in the save folder.
    EXPECT_EQ(report.out, folder.file("home/SAVE/report.txt") + "\n");
    const std::string written = text(folder.read("home/SAVE/report.txt"));
    EXPECT_NE(written.find("Duplicate roms\r\n==============\r\n\r\n1..> " +
                           folder.file("home/GAMES/one.smc") + "\r\n"),
              std::string::npos);
    EXPECT_NE(written.find(folder.file("home/GAMES/broken.zip") +
                           "\r\n\t- file is invalid (corrupted)\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("Number of roms..........: 3\r\n"), std::string::npos);

    // --jap and --non-jap write separate files, and the Japanese one counts a single ROM.
    EXPECT_EQ(run({"report", "--jap"}).out, folder.file("home/SAVE/jap_report.txt") + "\n");
    EXPECT_NE(text(folder.read("home/SAVE/jap_report.txt")).find("Number of roms..........: 1\r\n"),
              std::string::npos);
    EXPECT_EQ(run({"report", "--non-jap"}).out, folder.file("home/SAVE/non_jap_report.txt") + "\n");
}

TEST_F(ScanReportTool, FoldersFromTheSettingsFileOrTheCommandLine) {
    SettingsFileContents contents;
    // The settings name folders other than home's defaults, so scan and report must take them from
    // qvr.cfg.
    contents.settings.romPath = folder.file("configured");
    contents.settings.saveDirectory = folder.file("saves");
    contents.settings.showJapanese = 1;
    contents.settings.showNonJapanese = 1;
    const auto bytes = encodeSettings(contents);
    folder.write("home/qvr.cfg", bytes);
    folder.write("configured/a.smc", romBytes(1));
    folder.write("other/b.smc", romBytes(2));
    folder.write("other/c.smc", romBytes(3));
    std::filesystem::create_directories(folder.file("saves"));

    // Only a.smc is in the configured folder, so the scan finds 1 game.
    EXPECT_EQ(run({"scan"}).out.substr(0, 8), "1 games,");
    EXPECT_EQ(run({"report"}).out, folder.file("saves/report.txt") + "\n");
    // Relative folders are taken from the current folder and stored as full paths.
    EXPECT_EQ(runQvrtool(folder, {"scan", "--home", "home", "--rom-path", "other"}, folder.path())
                  .out.substr(0, 8),
              "2 games,");
    GameLibrary stored;
    ASSERT_EQ(readLibraryFile(folder.file("home/qvr.dat"), stored, false),
              LibraryLoadResult::loaded);
    // b.smc and c.smc are built from different arguments, so no duplicates are stored.
    EXPECT_EQ(stored.duplicates.size(), 0u);
    // A save folder that does not exist fails the report with exit code 1 and is not created.
    EXPECT_EQ(run({"report", "--save-path", folder.file("elsewhere")}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("elsewhere")));
}

TEST_F(ScanReportTool, ThreadsGiveTheSameDatabase) {
    folder.write("home/GAMES/a.smc", romBytes(1));
    writeZip(folder.file("home/GAMES/b.zip"), {{"B.SFC", romBytes(2)}});
    folder.write("home/GAMES/c.smz", gzipBytes(romBytes(3)));
    // One thread and four must write byte-identical databases for a plain, a zipped and a gzipped
    // ROM.
    ASSERT_EQ(run({"scan", "--threads", "1"}).exitCode, 0);
    const auto alone = folder.read("home/qvr.dat");
    ASSERT_EQ(run({"scan", "--threads", "4"}).exitCode, 0);
    EXPECT_TRUE(folder.read("home/qvr.dat") == alone);
}

// A part the work folder cannot take would lose a game: the scan stops and says why.
TEST_F(ScanReportTool, AFailedWriteStopsTheScan) {
    folder.write("home/GAMES/a.smc", romBytes(1));
    ASSERT_EQ(run({"scan"}).exitCode, 0);
    const auto old = folder.read("home/qvr.dat");
    writeZip(folder.file("home/GAMES/split.zip"),
             {{"GAME.1", romBytes(2)}, {"GAME.2", romBytes(3, 1, 2 * kMegabit, true)}});
    ToolProcess scan;
    {
        FileSizeLimit limit(64 * 1024);  // each part is 256 KiB
        // The limit is in force only while this scan runs and is lifted when the block ends.
        scan = run({"scan"});
    }
    EXPECT_EQ(scan.exitCode, 1);
    EXPECT_NE(scan.err.find("File too large"), std::string::npos) << scan.err;
    // The message says qvr.dat is unchanged, the bytes prove it, and nothing is left in home/SAVE.
    EXPECT_NE(scan.err.find("\"" + folder.file("home/qvr.dat") + "\" is left as it was"),
              std::string::npos)
        << scan.err;
    EXPECT_TRUE(folder.read("home/qvr.dat") == old);
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("home/SAVE")));
}

TEST_F(ScanReportTool, ExitCodes) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // A qvr.dat that is no zip archive; the cases run in order, each seeing what the one before
    // left.
    folder.write("home/qvr.dat", "old");
    const Case cases[] = {
        {{"scan", "--rom-path", folder.file("missing")}, 1},  // qvr.dat is left as it was
        {{"report"}, 3},                                      // "old" is no zip archive
        {{"scan"}, 3},  // an empty ROM folder: no games, and qvr.dat now says so
        {{"report"}, 3},
        {{"scan", "--rom-path"}, 2},
        {{"scan", "--fast"}, 2},
        {{"scan", "--threads"}, 2},
        {{"scan", "--threads", "0"}, 2},
        {{"scan", "--threads", "2x"}, 2},
        {{"scan", "--threads", "3"}, 3},
        {{"report", "--jap", "--non-jap"}, 2},
        {{"report", "--home"}, 2},
        {{"scan", "--help"}, 0},
        {{"report", "-h"}, 0},
    };
    for (const Case& c : cases) {
        const ToolProcess result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[0] << " " << result.err;
    }
    // The scan of the empty folder replaced the bad file with a valid, empty database.
    GameLibrary stored;
    EXPECT_EQ(readLibraryFile(folder.file("home/qvr.dat"), stored, false),
              LibraryLoadResult::loaded);
    EXPECT_TRUE(stored.empty());

    const auto gamelist = std::vector<uint8_t>(40, 0);
    // The single entry's stored CRC is off by one bit, so reading it fails with exit code 4 and
    // the CRC message.
    writeForgedZip(folder.file("home/qvr.dat"),
                   {{"gamelist", gamelist, 0, gamelist.size(), imageCrcOf(gamelist) ^ 1u}});
    const ToolProcess damaged = run({"report"});
    EXPECT_EQ(damaged.exitCode, 4);
    EXPECT_NE(damaged.err.find("QVR.DAT failed CRC check!"), std::string::npos);
}

// A write that fails says why, and the exit code says that it failed.
TEST_F(ScanReportTool, FailedWritesNameTheirCause) {
    folder.write("home/GAMES/one.smc", romBytes(1));
    // A folder at qvr.dat's path makes the write fail, and the system's reason reaches the
    // message.
    folder.write("home/qvr.dat/blocker", "a folder where qvr.dat should go");
    const ToolProcess scan = run({"scan"});
    EXPECT_EQ(scan.exitCode, 1);
    EXPECT_EQ(scan.err, "qvrtool scan: could not write \"" + folder.file("home/qvr.dat") +
                            "\": Is a directory\n");

    // With the folder removed the scan succeeds, and the same block is then put where report.txt
    // goes.
    std::filesystem::remove_all(folder.file("home/qvr.dat"));
    ASSERT_EQ(run({"scan"}).exitCode, 0);
    folder.write("home/SAVE/report.txt/blocker", "a folder where the report should go");
    const ToolProcess report = run({"report"});
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_EQ(report.err, "qvrtool report: Failed to create report file!\nIs a directory\n");
}

// A settings file cut short before its save folder must not send the report into whatever
// folder qvrtool runs in.
TEST_F(ScanReportTool, NoSaveFolderNoReport) {
    folder.write("home/GAMES/one.smc", romBytes(1));
    ASSERT_EQ(run({"scan"}).exitCode, 0);
    SettingsFileContents contents;
    applyFirstRunDefaults(home(), contents);
    const auto bytes = encodeSettings(contents);
    // The test computes this offset for where the save folder starts; the file is cut two bytes
    // past it.
    const size_t beforeSaveFolder =
        12 + 4 * 4 + contents.settings.romPath.size() + contents.settings.snapshotPath.size();
    folder.write(
        "home/qvr.cfg",
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(beforeSaveFolder + 2)));
    const ToolProcess report = run({"report"});
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_EQ(report.err,
              "qvrtool report: Failed to create report file!\nNo save folder is set.\n");
    // No stray report appears in home, in the top folder or in the ROM folder.
    for (const char* stray : {"home/report.txt", "report.txt", "home/GAMES/report.txt"})
        EXPECT_FALSE(std::filesystem::exists(folder.file(stray))) << stray;
}

// Names with line breaks and escapes reach the report and the terminal as '?'.
TEST_F(ScanReportTool, ControlCharactersInNamesAreShownAsQuestionMarks) {
    // The name holds CR, LF and an escape byte, so an unfiltered name would start a forged report
    // line.
    const std::string name = "evil\r\nROM Name   : forged\x1b[2J.smc";
    folder.write("home/GAMES/" + name, romBytes(1));
    ASSERT_EQ(run({"scan"}).exitCode, 0);
    ASSERT_EQ(run({"report"}).exitCode, 0);
    const std::string written = text(folder.read("home/SAVE/report.txt"));
    EXPECT_NE(written.find("\r\nevil??ROM Name   : forged?[2J.smc\r\n"), std::string::npos);
    EXPECT_EQ(written.find('\x1b'), std::string::npos);

    const ToolProcess info = run({"info", folder.file("home/GAMES/" + name)});
    // 34 characters cover the name line with its newline.
    EXPECT_EQ(info.out.substr(0, 34), "evil??ROM Name   : forged?[2J.smc\n");
    // Control bytes in the name of a missing file are replaced in the error message too.
    const ToolProcess missing = run({"info", "gone\x1b]0;title\x07.smc"});
    EXPECT_EQ(missing.err, "qvrtool info: \"gone?]0;title?.smc\": no such file\n");
}

}  // namespace
}  // namespace qvr::test
