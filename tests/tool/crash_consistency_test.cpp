// A scan killed at any moment (SIGKILL: no clean-up of its own) leaves qvr.dat as the old or
// the new database, whole and readable, and what killed scans leave behind does not pile up.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/game_database.h"
#include "library/scan_fixtures.h"
#include "platform/atomic_file.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
    const auto started = Clock::now();
    const auto fresh = scanned(folder.file("GAMES"));
    const auto duration = Clock::now() - started;
    ASSERT_NE(old, fresh);

    // 40 moments spread over the whole scan, then 20 packed around its end, where qvr.dat is
    // written.
    std::vector<Clock::duration> moments;
    for (int i = 0; i < 40; ++i) moments.push_back(duration * i / 40);
    for (int i = 0; i < 20; ++i) moments.push_back(duration * (85 + i) / 100);
    int keptOld = 0, gotNew = 0, finished = 0;
    for (const Clock::duration moment : moments) {
        folder.write("home/qvr.dat", old);
        const pid_t scan = startQvrtool(scanArguments(folder.file("GAMES")), output.file("out"),
                                        output.file("err"));
        ASSERT_GT(scan, 0);
        std::this_thread::sleep_for(moment);
        kill(scan, SIGKILL);
        int status = 0;
        waitpid(scan, &status, 0);
        finished += WIFEXITED(status);

        const auto now = folder.read("home/qvr.dat");
        ASSERT_TRUE(now == old || now == fresh)
            << "a scan killed after " << std::chrono::duration<double>(moment).count()
            << " s left a database that is neither";
        (now == old ? keptOld : gotNew) += 1;
        GameLibrary library;
        EXPECT_EQ(readLibraryFile(folder.file("home/qvr.dat"), library, false),
                  LibraryLoadResult::loaded);
        // Each later scan clears what earlier kills left once it is stale.
        for (const fs::path& leftover : temporaryFiles(folder.file("home")))
            EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(leftover),
                      platform::kStaleTemporaryAge + std::chrono::seconds(3))
                << leftover << " piles up";
    }
    std::printf(
        "[ figures  ] %zu kill points over %.2f s: old database kept %d, new one %d "
        "(%d scans had finished)\n",
        moments.size(), std::chrono::duration<double>(duration).count(), keptOld, gotNew, finished);

    std::this_thread::sleep_for(platform::kStaleTemporaryAge + std::chrono::seconds(1));
    EXPECT_EQ(scanned(folder.file("GAMES")), fresh);
    EXPECT_TRUE(temporaryFiles(folder.file("home")).empty());
    EXPECT_TRUE(temporaryFiles(folder.file("SAVE")).empty());
}

}  // namespace
}  // namespace qvr::test
