// Writers meeting a real full disk (a small tmpfs) at several levels of fill: nothing is lost
// (the old file stays whole, no temporary file is left), the error names the cause, and
// qvrtool ends with a failure code.
#include <filesystem>
#include <set>

#include "app/settings_file.h"
#include "library/scan_fixtures.h"
#include "model/user_interaction.h"
#include "support/small_disk.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

// Free space is set in whole pages of this size, the unit the tmpfs counts in.
constexpr uint64_t kPage = 4096;
// The system's text for a full disk, which every failing writer must pass on.
constexpr char kNoSpace[] = "No space left on device";

// Only names are gathered: a leftover temporary file shows as one more name beside filler and the
// target file.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A long file name that compresses poorly, so that databases and reports take several pages.
std::string longName(uint32_t i) {
    std::string name;
    // The seed is spread by a multiplication so that neighbouring indexes start far apart.
    uint32_t x = i * 2654435761u + 12345u;
    while (name.size() < 180) {
        // Xorshift steps pick each of 180 characters from 36 symbols, so names differ from each
        // other and compress poorly; with ".smc" each name is 184 characters.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        name += "0123456789abcdefghijklmnopqrstuvwxyz"[x % 36];
    }
    return name + ".smc";
}

// Levels of free space below `needed` bytes, in the disk's pages: none, one page, half, all
// but the last page.
std::vector<uint64_t> levelsBelow(uint64_t needed) {
    // E.g. needed = 10000 gives 0, 4096, 5000 rounded down to 4096 and 9999 rounded down to 8192;
    // the set drops the duplicate, leaving {0, 4096, 8192}.
    std::set<uint64_t> levels = {0, kPage, needed / 2 / kPage * kPage,
                                 (needed - 1) / kPage * kPage};
    // A level at or above needed would let the write succeed, e.g. needed = 3000 turns {0, 4096}
    // into {0}.
    std::erase_if(levels, [&](uint64_t level) { return level >= needed; });
    return {levels.begin(), levels.end()};
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test here needs the real disk, and mounting needs root, so all of them skip
        // without it.
        if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
        for (const char* name : {"GAMES", "SAVE", "home", "probe"})
            fs::create_directories(folder.file(name));
    }
    void writeGames(uint32_t count) const {
        for (uint32_t i = 0; i < count; ++i)
            folder.write("GAMES/" + longName(i), romBytes(i, 1, 0x8000));
    }
    std::vector<std::string> scanInto(const std::string& home) const {
        return {"scan",        "--home",           home, "--rom-path", folder.file("GAMES"),
                "--save-path", folder.file("SAVE")};
    }

    TestFolder folder;
    TestFolder output;
    // 1 << 20 is 1048576 bytes. Declared after folder, so the folder exists before the mount and
    // the disk is unmounted before the folder is removed.
    SmallDisk disk{folder.file("disk"), 1 << 20};
};

TEST_F(FullDisk, ScanKeepsTheOldDatabaseAndSaysWhy) {
    writeGames(2);
    // The database of 2 games fits and becomes the old file each failing scan must leave as it is.
    ASSERT_EQ(runQvrtool(output, scanInto(disk.path())).exitCode, 0);
    const auto old = folder.read("disk/qvr.dat");
    writeGames(120);
    // Scanning all 120 games into probe, away from the disk, measures how many bytes the new
    // database needs.
    ASSERT_EQ(runQvrtool(output, scanInto(folder.file("probe"))).exitCode, 0);
    const uint64_t needed = folder.read("probe/qvr.dat").size();

    const auto levels = levelsBelow(needed);
    ASSERT_GE(levels.size(), 3u) << "the new database should take several pages";
    for (const uint64_t level : levels) {
        SCOPED_TRACE("free: " + std::to_string(level) + " of " + std::to_string(needed));
        // leaveFree removes and rewrites filler each time, so each level is set independently of
        // the one before.
        disk.leaveFree(level);
        const ToolProcess scan = runQvrtool(output, scanInto(disk.path()));
        EXPECT_EQ(scan.exitCode, 1);
        EXPECT_NE(scan.err.find(kNoSpace), std::string::npos) << scan.err;
        EXPECT_EQ(folder.read("disk/qvr.dat"), old);
        // Only filler and qvr.dat may remain: any temporary file of the failed scan would add a
        // name.
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "qvr.dat"}));
    }
    // Given one page more than it needs, the same scan succeeds.
    disk.leaveFree(needed + kPage);
    EXPECT_EQ(runQvrtool(output, scanInto(disk.path())).exitCode, 0);
    std::printf("[ figures  ] database of %llu bytes: %zu full-disk levels tried\n",
                static_cast<unsigned long long>(needed), levels.size());
}

TEST_F(FullDisk, ReportKeepsTheOldReportAndSaysWhy) {
    writeGames(40);
    // The library and its database stay in home off the disk; --save-path sends only the report to
    // the disk.
    ASSERT_EQ(runQvrtool(output, scanInto(folder.file("home"))).exitCode, 0);
    const std::vector<std::string> report = {"report", "--home", folder.file("home"), "--save-path",
                                             disk.path()};
    ASSERT_EQ(runQvrtool(output, report).exitCode, 0);
    const auto old = folder.read("disk/report.txt");

    const auto levels = levelsBelow(old.size());
    ASSERT_GE(levels.size(), 3u) << "the report should take several pages";
    for (const uint64_t level : levels) {
        SCOPED_TRACE("free: " + std::to_string(level) + " of " + std::to_string(old.size()));
        disk.leaveFree(level);
        const ToolProcess result = runQvrtool(output, report);
        EXPECT_EQ(result.exitCode, 1);
        // The whole error output is compared: the report message followed by the cause on its own
        // line.
        EXPECT_EQ(result.err,
                  std::string("qvrtool report: Failed to create report file!\n") + kNoSpace + "\n");
        EXPECT_EQ(folder.read("disk/report.txt"), old);
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "report.txt"}));
    }
    std::printf("[ figures  ] report of %zu bytes: %zu full-disk levels tried\n", old.size(),
                levels.size());
}

TEST_F(FullDisk, SettingsKeepTheOldFileAndSayWhy) {
    SettingsFileContents contents;
    applyFirstRunDefaults(disk.path(), contents);
    ASSERT_TRUE(writeSettings(disk.file("qvr.cfg"), contents, 0).ok());
    const auto old = folder.read("disk/qvr.cfg");
    // The file fits in one page: a disk with none free is the one level that fails it.
    disk.leaveFree(0);
    // The changed folder makes the new file differ from the old one, so an unchanged file shows
    // the write did not land.
    contents.settings.romPath = "/elsewhere";
    const platform::WriteResult result = writeSettings(disk.file("qvr.cfg"), contents, 0);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(settingsNotWrittenMessage(result),
              std::string("Error - Could not write FE Cfg file!\n") + kNoSpace);
    EXPECT_EQ(folder.read("disk/qvr.cfg"), old);
    EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "qvr.cfg"}));
}

}  // namespace
}  // namespace qvr::test
