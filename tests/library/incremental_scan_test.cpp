// A rescan takes unchanged files from the scan cache. Whatever changed in the tree, qvr.dat and
// the ROM reports it gives are those of a scan that reads every file, byte for byte.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_database.h"
#include "library/game_list.h"
#include "library/scan_cache.h"
#include "platform/atomic_file.h"
#include "platform/file_stamp.h"
#include "report/rom_report.h"
#include "scan_fixtures.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

class IncrementalScan : public ScanTest {
public:
    // For the table of changes below.
    using ScanTest::folder;
    using ScanTest::rom;
    using ScanTest::writeRom;

    void moveRom(const std::string& from, const std::string& to) {
        fs::create_directories(fs::path(rom(to)).parent_path());
        fs::rename(rom(from), rom(to));
    }

protected:
    IncrementalScan() {
        // The tree is aged below instead: no test waits for the files to settle.
        options.settleTime = std::chrono::milliseconds(0);
    }

    // One of each kind of file, in two folders: raw, Japanese, zipped, zipped with several
    // ROMs, without ROMs, broken, gzipped, a numbered gzip set, a split set, a duplicate.
    void writeTree() {
        writeRom("Hero.smc", romBytes(1));
        writeRom("Jap.sfc", romBytes(2, 0));
        writeZip(rom("Zipped.zip"), {{"ZIPPED.SMC", romBytes(3)}, {"README.TXT", {1, 2, 3}}});
        writeZip(rom("Two.zip"), {{"A.SMC", romBytes(4)}, {"B.SMC", romBytes(5)}});
        writeZip(rom("Empty.zip"), {{"README.TXT", {1, 2, 3}}});
        writeRom("Broken.zip", std::vector<uint8_t>(300, 0x55));
        writeRom("Packed.smz", gzipBytes(romBytes(6)));
        writeRom("Set.1z", gzipBytes(romBytes(7)));
        writeRom("Set.2z", gzipBytes(romBytes(8, 1, kMegabit, true)));
        writeRom("sub/Split.1", romBytes(9));
        writeRom("sub/Split.2", romBytes(10, 1, kMegabit, true));
        writeRom("sub/Copy.smc", romBytes(1));
        writeRom("sub/deeper/Moved.fig", romBytes(11, 0));
    }

    // Every file as if written an hour ago: a change made now shows in its write time.
    void ageTree() {
        const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry : fs::recursive_directory_iterator(rom("")))
            if (entry.is_regular_file()) fs::last_write_time(entry.path(), past);
    }

    // qvr.dat and the ROM report for each choice of listed countries.
    std::vector<std::vector<uint8_t>> results() {
        std::vector<std::vector<uint8_t>> out = {folder.read("qvr.dat")};
        const std::tm time{};
        for (const auto& [jap, nonJap] : {std::pair{1, 1}, {1, 0}, {0, 1}}) {
            FrontendSettings settings = app.settings();
            settings.showJapanese = uint8_t(jap);
            settings.showNonJapanese = uint8_t(nonJap);
            const std::string text =
                romReportText(buildGameList(app.library, settings), app.library, settings, time);
            out.emplace_back(text.begin(), text.end());
        }
        return out;
    }

    ScanResult fullScan() {
        options.fullRead = true;
        const ScanResult result = scan();
        options.fullRead = false;
        return result;
    }

    // The results of a rescan, checked against those of a full scan of the same tree.
    ScanResult expectRescanEqualsFullScan() {
        const ScanResult rescan = scan();
        EXPECT_EQ(rescan.status, ScanStatus::completed);
        const auto incremental = results();
        fullScan();
        EXPECT_EQ(incremental, results());
        return rescan;
    }
};

struct TreeChange {
    const char* what;
    std::function<void(IncrementalScan&)> change;
};

void PrintTo(const TreeChange& change, std::ostream* os) { *os << change.what; }

class TreeChanges : public IncrementalScan, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(TreeChanges, RescanGivesWhatAFullScanGives) {
    writeTree();
    ageTree();
    ASSERT_EQ(scan().status, ScanStatus::completed);
    GetParam().change(*this);
    const ScanResult rescan = expectRescanEqualsFullScan();
    // The cache was used: the files left alone were not read again.
    EXPECT_GT(rescan.filesReused, 0);
}

// Rewrites a file in place, keeping its size, and puts its write time back.
void rewriteKeepingTimes(IncrementalScan& t, const std::string& path,
                         const std::vector<uint8_t>& bytes) {
    const auto time = fs::last_write_time(path);
    ASSERT_EQ(fs::file_size(path), bytes.size());
    t.folder.write(path.substr(t.folder.path().size() + 1), bytes);
    fs::last_write_time(path, time);
}

const TreeChange kChanges[] = {
    {"Nothing", [](IncrementalScan&) {}},
    {"ImageAdded", [](IncrementalScan& t) { t.writeRom("sub/New.smc", romBytes(20)); }},
    {"ImageRemoved", [](IncrementalScan& t) { fs::remove(t.rom("Hero.smc")); }},
    {"ImageRenamed", [](IncrementalScan& t) { t.moveRom("Hero.smc", "Renamed.smc"); }},
    {"ImageMovedToAnotherFolder",
     [](IncrementalScan& t) { t.moveRom("sub/deeper/Moved.fig", "Moved.fig"); }},
    {"FolderRenamed", [](IncrementalScan& t) { t.moveRom("sub/deeper", "sub/other"); }},
    {"ReplacedWithTheSameSizeAndTime",
     [](IncrementalScan& t) { rewriteKeepingTimes(t, t.rom("Hero.smc"), romBytes(21)); }},
    {"ReplacedByAnotherFileOfTheSameSize",
     [](IncrementalScan& t) {
         t.writeRom("Other.smc", romBytes(22));
         t.moveRom("Other.smc", "Hero.smc");
     }},
    {"Touched",
     [](IncrementalScan& t) {
         fs::last_write_time(t.rom("Jap.sfc"), fs::file_time_type::clock::now());
     }},
    {"ZipChangedInside",
     [](IncrementalScan& t) {
         writeZip(t.rom("Zipped.zip"), {{"OTHER.SMC", romBytes(23, 0)}});
     }},
    {"BrokenZipMended",
     [](IncrementalScan& t) {
         writeZip(t.rom("Broken.zip"), {{"MENDED.SMC", romBytes(24)}});
     }},
    {"GoodZipBroken",
     [](IncrementalScan& t) { t.writeRom("Two.zip", std::vector<uint8_t>(40, 0x50)); }},
    {"ZipLosesItsRoms",
     [](IncrementalScan& t) {
         writeZip(t.rom("Zipped.zip"), {{"README.TXT", {9}}});
     }},
    {"DuplicateAdded", [](IncrementalScan& t) { t.writeRom("Twin.swc", romBytes(2, 0)); }},
    {"DuplicateRemoved", [](IncrementalScan& t) { fs::remove(t.rom("sub/Copy.smc")); }},
    {"SplitPartAdded",
     [](IncrementalScan& t) { t.writeRom("sub/Split.3", romBytes(25, 1, kMegabit, true)); }},
    {"SplitPartRemoved", [](IncrementalScan& t) { fs::remove(t.rom("sub/Split.2")); }},
    {"SplitPartChanged",
     [](IncrementalScan& t) {
         rewriteKeepingTimes(t, t.rom("sub/Split.2"), romBytes(26, 1, kMegabit, true));
     }},
    {"SplitPartInAnotherCase", [](IncrementalScan& t) { t.moveRom("sub/Split.2", "sub/SPLIT.2"); }},
    {"NumberedSetPartAdded",
     [](IncrementalScan& t) { t.writeRom("Set.3z", gzipBytes(romBytes(27, 1, kMegabit, true))); }},
    {"NumberedSetPartRemoved", [](IncrementalScan& t) { fs::remove(t.rom("Set.2z")); }},
    {"GameBecomesJapanese",
     [](IncrementalScan& t) { rewriteKeepingTimes(t, t.rom("Hero.smc"), romBytes(1, 0)); }},
    {"ImageMadeUnreadable",
     [](IncrementalScan& t) { fs::permissions(t.rom("Hero.smc"), fs::perms::none); }},
};

INSTANTIATE_TEST_SUITE_P(All, TreeChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(IncrementalScan, AnUnchangedTreeIsNotReadAgainButProblemFilesAre) {
    writeTree();
    ageTree();
    const ScanResult first = scan();
    EXPECT_EQ(first.filesReused, 0);
    const ScanResult second = expectRescanEqualsFullScan();
    // Every file but the broken archive: a failed read is never taken for the file's state.
    EXPECT_EQ(second.filesReused, 10);
}

TEST_F(IncrementalScan, AFileChangedJustBeforeTheScanIsReadAgainNextTime) {
    writeTree();  // not aged: within the settle time of the scan that reads it
    options.settleTime = std::chrono::hours(1);
    scan();
    EXPECT_EQ(expectRescanEqualsFullScan().filesReused, 0);
}

TEST_F(IncrementalScan, ADamagedOrMissingCacheOnlyCostsAFullScan) {
    writeTree();
    ageTree();
    scan();
    const std::string cache = scanCachePath(app.programFolder);
    auto bytes = folder.read(kScanCacheName);
    ASSERT_GT(bytes.size(), 100u);
    for (const auto& damage : std::vector<std::function<void()>>{
             [&] {
                 folder.write(kScanCacheName, std::vector<uint8_t>(bytes.begin(), bytes.end() - 7));
             },
             [&] {
                 auto flipped = bytes;
                 flipped[flipped.size() / 2] ^= 0x10;
                 folder.write(kScanCacheName, flipped);
             },
             [&] { folder.write(kScanCacheName, std::vector<uint8_t>{}); },
             [&] { fs::remove(cache); },
         }) {
        damage();
        EXPECT_EQ(expectRescanEqualsFullScan().filesReused, 0);
        bytes = folder.read(kScanCacheName);  // the full scan wrote a sound one
    }
}

// qvr.dat that already holds what a rescan found is left alone (written anew it would come out
// the same, byte for byte); one that holds anything else is written.
TEST_F(IncrementalScan, QvrDatIsWrittenOnlyWhenItHoldsSomethingElse) {
    writeTree();
    ageTree();
    scan();
    const std::string database = app.databasePath();
    const auto written = platform::fileStamp(database);
    ASSERT_TRUE(written);
    EXPECT_TRUE(expectRescanEqualsFullScan().databaseSaved);
    EXPECT_EQ(platform::fileStamp(database), written);
    const auto sound = folder.read("qvr.dat");
    for (const auto& replace : std::vector<std::function<void()>>{
             [&] {
                 GameLibrary other;
                 ASSERT_TRUE(saveLibrary(database, other, app.defaultOptions()).ok());
             },
             [&] { folder.write("qvr.dat", std::vector<uint8_t>(sound.begin(), sound.end() - 9)); },
         }) {
        replace();
        EXPECT_TRUE(scan().databaseSaved);
        EXPECT_EQ(folder.read("qvr.dat"), sound);
    }
}

// A home whose cache came from another home (another ROM folder holding the same names) gets
// nothing from it.
TEST_F(IncrementalScan, ACacheFromAnotherHomeIsNotUsed) {
    writeTree();
    ageTree();
    scan();
    const std::string otherRoms = folder.file("other-roms");
    fs::copy(rom(""), otherRoms, fs::copy_options::recursive);
    writeZip(otherRoms + "/Zipped.zip", {{"ZIPPED.SMC", romBytes(30)}});
    app.settings().romPath = otherRoms;
    EXPECT_EQ(expectRescanEqualsFullScan().filesReused, 0);
}

// The scan is killed while it writes the cache, after qvr.dat is written: the next scan still
// gives a full scan's results, from the older cache, and never reads the half-written file.
TEST_F(IncrementalScan, AKillDuringTheCacheWriteLeavesNoWrongCache) {
    writeTree();
    ageTree();
    scan();
    writeRom("Added.smc", romBytes(31));
    fs::remove(rom("Hero.smc"));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        platform::AtomicWriteFaults faults;
        faults.temporaryName = [this](const std::string& target, int) {
            const std::string temporary = "." + target + ".killed.qvrtmp";
            if (target == kScanCacheName) {
                // Half of a cache on disk under its temporary name, then the kill.
                auto half = folder.read(kScanCacheName);
                half.resize(half.size() / 2);
                folder.write(temporary, half);
                raise(SIGKILL);
            }
            return temporary;
        };
        platform::setAtomicWriteFaultsForTesting(faults);
        scan();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(expectRescanEqualsFullScan().filesReused, 0);
}

}  // namespace
}  // namespace qvr::test
