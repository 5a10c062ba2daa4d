// A scan killed at any moment (SIGKILL: no clean-up of its own) leaves qvr.dat as the old or
// the new database, whole and readable, and what killed scans leave behind does not pile up.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/game_database.h"
#include "library/scan_fixtures.h"
#include "platform/atomic_file.h"
#include "support/file_age.h"
#include "tool/kill_points.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> temporaryFiles(const std::string& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (platform::isTemporaryFileName(entry.path().filename().string()))
            found.push_back(entry.path());
    return found;
}

class KilledScan : public ::testing::Test {
protected:
    // Two libraries in one tree: GAMES/first alone makes the old database, all of GAMES the
    // new one. Raw images, zips and a split set, enough for a scan to take a while.
    KilledScan() {
        for (uint32_t i = 0; i < 60; ++i) {
            const std::string half = i < 30 ? "first" : "second";
            const auto image = romBytes(i, uint8_t(i % 3), kMegabit);
            if (i % 4 == 0)
                writeZip(folder.file("GAMES/" + half + "/zip" + std::to_string(i) + ".zip"),
                         {{"GAME" + std::to_string(i) + ".SMC", image}});
            else
                folder.write("GAMES/" + half + "/game" + std::to_string(i) + ".smc", image);
        }
        const auto split = romBytes(99, 1, 4 * kMegabit);
        folder.write("GAMES/second/SPLIT.1", slice(split, 0, split.size() / 2));
        folder.write("GAMES/second/SPLIT.2", slice(split, split.size() / 2, split.size() / 2));
        fs::create_directories(folder.file("home"));
        fs::create_directories(folder.file("SAVE"));
    }

    std::vector<std::string> scanArguments(const std::string& romPath) const {
        return {"scan",  "--home",      folder.file("home"), "--rom-path",
                romPath, "--save-path", folder.file("SAVE")};
    }

    std::vector<uint8_t> scanned(const std::string& romPath) const {
        EXPECT_EQ(runQvrtool(output, scanArguments(romPath)).exitCode, 0);
        return folder.read("home/qvr.dat");
    }

    TestFolder folder;
    TestFolder output;  // the tool's standard output and error, away from the tree
};

TEST_F(KilledScan, LeavesTheOldOrTheNewDatabaseAndNoPileOfTemporaryFiles) {
    const auto old = scanned(folder.file("GAMES/first"));
    const auto started = KillClock::now();
    const auto fresh = scanned(folder.file("GAMES"));
    const auto duration = KillClock::now() - started;
    ASSERT_NE(old, fresh);

    // 40 moments spread over the scan and as long again after it, then 20 packed around its
    // end, where qvr.dat is written: a loaded machine scans more slowly than the measured run.
    std::vector<KillClock::duration> moments = killMoments(duration, 40);
    for (int i = 0; i < 20; ++i) moments.push_back(duration * (85 + 3 * i) / 100);
    int keptOld = 0, gotNew = 0, finished = 0, failures = 0;
    for (const KillClock::duration moment : moments) {
        folder.write("home/qvr.dat", old);
        finished += runQvrtoolKilledAfter(scanArguments(folder.file("GAMES")), moment, output);

        const auto now = folder.read("home/qvr.dat");
        GameLibrary library;
        const bool whole = (now == old || now == fresh) &&
                           readLibraryFile(folder.file("home/qvr.dat"), library, false) ==
                               LibraryLoadResult::loaded;
        EXPECT_TRUE(whole) << "a scan killed after "
                           << std::chrono::duration<double>(moment).count()
                           << " s left a database that is neither the old nor the new one";
        failures += !whole;
        if (now == old) ++keptOld;
        if (now == fresh) ++gotNew;
        // Each later scan clears what earlier kills left once it is stale.
        for (const fs::path& leftover : temporaryFiles(folder.file("home")))
            EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(leftover),
                      platform::kStaleTemporaryAge + std::chrono::seconds(3))
                << leftover << " piles up";
    }
    std::printf(
        "[ figures  ] %zu kill points up to %.2f s (scan measured at %.2f s): old database kept "
        "%d, new one %d (%d scans had finished), failures %d\n",
        moments.size(),
        std::chrono::duration<double>(*std::max_element(moments.begin(), moments.end())).count(),
        std::chrono::duration<double>(duration).count(), keptOld, gotNew, finished, failures);

    // What the kills left, once it is stale, goes with the next scan.
    for (const char* leftovers : {"home", "SAVE"})
        for (const fs::path& leftover : temporaryFiles(folder.file(leftovers)))
            ASSERT_TRUE(makeOld(leftover.string())) << leftover;
    EXPECT_EQ(scanned(folder.file("GAMES")), fresh);
    EXPECT_TRUE(temporaryFiles(folder.file("home")).empty());
    EXPECT_TRUE(temporaryFiles(folder.file("SAVE")).empty());
}

}  // namespace
}  // namespace qvr::test
