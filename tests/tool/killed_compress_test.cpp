// A compress killed at any moment loses no byte of the user's files: each ROM and save file is
// where it was, byte for byte, or moved whole, or inside an archive under its final name that
// reads back whole; the temporary archives of killed runs are cleared by a later run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/settings_file.h"
#include "library/scan_fixtures.h"
#include "platform/file_system.h"
#include "tool/kill_points.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::vector<uint8_t>>;

// A file's bytes, read in one piece: the checks read every file after every kill.
std::vector<uint8_t> contents(const fs::path& path) {
    return platform::readWholeFile(path.string()).value_or(std::vector<uint8_t>{});
}

class KilledCompress : public ::testing::Test {
protected:
    // Eight raw ROMs of half a megabyte (deflating them takes a while), save files beside a ROM
    // and in the save folder, a game whose save archive exists (its loose save is set aside)
    // and save data of no game (moved to qvr_unmatched).
    void SetUp() override {
        for (uint32_t i = 0; i < 8; ++i)
            tree.write("games/Game" + std::to_string(i) + ".smc", romBytes(i, 1, 4 * kMegabit));
        tree.write("games/Game1.srm", std::string(8192, '1'));
        tree.write("save/Game2.zst", romBytes(50, 1, kMegabit));
        tree.write("save/Game3.srm", std::string(2048, '3'));
        writeZip(tree.file("save/Game4.zip"), {{"Game4.srm", std::vector<uint8_t>(100, '4')}});
        tree.write("save/Game4.srm", std::string(2048, 'N'));
        tree.write("save/Lost.srm", std::string(300, 'L'));
        fs::create_directory(tree.file("home"));
        SettingsFileContents config;
        applyFirstRunDefaults(tree.file("home"), config);
        config.settings.romPath = tree.file("games");
        config.settings.saveDirectory = tree.file("save");
        ASSERT_TRUE(writeSettings(tree.file("home/qvr.cfg"), config, 0).ok());
        ASSERT_EQ(runQvrtool(output, {"scan", "--home", tree.file("home")}).exitCode, 0);
        database = tree.read("home/qvr.dat");
        for (const char* folder : {"games", "save"})
            for (const auto& entry : fs::recursive_directory_iterator(tree.file(folder)))
                if (entry.is_regular_file())
                    sources[fs::relative(entry.path(), tree.path()).string()] =
                        contents(entry.path());
    }

    std::vector<std::string> compressArguments() const {
        return {"compress", "--home", tree.file("home")};
    }

    // The user's files as they were before any compress; what killed runs left stays.
    void restore() const {
        std::vector<fs::path> ours;
        for (const char* folder : {"games", "save"})
            for (const auto& entry : fs::recursive_directory_iterator(tree.file(folder)))
                if (entry.is_regular_file()) ours.push_back(entry.path());
        const auto leftovers = temporaryFilesBelow(tree.path());
        for (const fs::path& path : ours)
            if (std::find(leftovers.begin(), leftovers.end(), path) == leftovers.end())
                fs::remove(path);
        for (const auto& [name, bytes] : sources) tree.write(name, bytes);
        tree.write("home/qvr.dat", database);
    }

    // How many source files are still at their place; a failure for each file found nowhere
    // whole and for each archive under a final name that does not read back.
    int sourcesInPlace(int& failures) const {
        std::multimap<std::string, std::vector<uint8_t>> found;  // by file or entry name
        for (const auto& entry : fs::recursive_directory_iterator(tree.path())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || platform::isTemporaryFileName(name)) continue;
            const std::string relative = fs::relative(entry.path(), tree.path()).string();
            found.emplace(name, contents(entry.path()));
            if (entry.path().extension() != ".zip") continue;
            const auto entries = archiveEntries(entry.path().string());
            EXPECT_TRUE(entries) << relative << " is under its final name but does not read";
            if (!entries) ++failures;
            if (entries) found.insert(entries->begin(), entries->end());
        }
        int inPlace = 0;
        for (const auto& source : sources) {
            if (contents(tree.file(source.first)) == source.second) {
                ++inPlace;
                continue;
            }
            const auto [first, last] =
                found.equal_range(fs::path(source.first).filename().string());
            const bool kept = std::any_of(
                first, last, [&](const auto& copy) { return copy.second == source.second; });
            EXPECT_TRUE(kept) << source.first << " is lost";
            failures += !kept;
        }
        return inPlace;
    }

    TestFolder tree;
    TestFolder output;
    Files sources;  // by path below the tree
    std::vector<uint8_t> database;
};

TEST_F(KilledCompress, LosesNoFileAndLeavesNoPartialArchiveUnderAFinalName) {
    const auto started = KillClock::now();
    ASSERT_EQ(runQvrtool(output, compressArguments()).exitCode, 0);
    const auto duration = KillClock::now() - started;
    int failures = 0;
    const int inPlaceWhenDone = sourcesInPlace(failures);
    ASSERT_EQ(failures, 0);
    ASSERT_LT(inPlaceWhenDone, int(sources.size()) - 8) << "the ROMs and saves are packed";

    const auto moments = killMoments(duration, 40);
    int untouched = 0, done = 0, partWay = 0, finished = 0, unfinishedByNextRun = 0;
    for (const KillClock::duration moment : moments) {
        restore();
        finished += runQvrtoolKilledAfter(compressArguments(), moment, output);
        const int inPlace = sourcesInPlace(failures);
        if (inPlace == int(sources.size()))
            ++untouched;
        else if (inPlace == inPlaceWhenDone)
            ++done;
        else
            ++partWay;
        // The next run finishes what the killed one began, whatever the database still lists
        // (a ROM left beside its finished archive included), or says what it did not do.
        const ToolProcess next = runQvrtool(output, compressArguments());
        const bool finishedJob = sourcesInPlace(failures) == inPlaceWhenDone;
        EXPECT_TRUE(finishedJob || next.exitCode != 0) << next.out << next.err;
        unfinishedByNextRun += finishedJob ? 0 : 1;
    }
    const size_t leftovers = ageLeftovers(tree.path());
    std::printf(
        "[ figures  ] %zu kill points up to %.2f s (compress measured at %.2f s): every file "
        "where it was %d, all packed or moved %d, part way %d (%d runs had finished); %zu "
        "temporary files left, failures %d; the next run left %d jobs unfinished\n",
        moments.size(), std::chrono::duration<double>(moments.back()).count(),
        std::chrono::duration<double>(duration).count(), untouched, done, partWay, finished,
        leftovers, failures, unfinishedByNextRun);
    EXPECT_EQ(failures, 0);

    // The next run clears what the killed ones left once it is stale, and does the whole work.
    restore();
    const ToolProcess last = runQvrtool(output, compressArguments());
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_TRUE(temporaryFilesBelow(tree.path()).empty());
    EXPECT_EQ(sourcesInPlace(failures), inPlaceWhenDone);
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace qvr::test
