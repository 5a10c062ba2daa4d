#include "library/library_compression.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "archive/folder_helpers.h"
#include "library/compression_fixtures.h"
#include "platform/atomic_file.h"
#include "support/small_disk.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Different bytes for every file, so that a file found elsewhere is surely the same one.
Bytes contentOf(const std::string& path, size_t size = 3000) {
    Bytes data(size);
    uint32_t seed = 2166136261u;
    for (char c : path) seed = (seed ^ uint8_t(c)) * 16777619u;
    for (auto& byte : data) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return data;
}

std::vector<std::string> filesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& [path, data] : test::snapshot(root)) files.push_back(path);
    return files;
}

std::vector<std::string> entryNames(const std::string& zip) {
    std::vector<std::string> names;
    for (const auto& entry : test::zipEntries(zip)) names.push_back(entry.first);
    return names;
}

struct Game {
    std::string fileName;
    std::string subfolder = "";
    bool compressed = false;
    uint8_t country = 1;
};

struct Case {
    const char* what;
    std::vector<std::string> files;  // below the test folder: roms/..., save/...
    std::vector<Game> games;         // the library, listed unless filtered out
    std::vector<std::string> after;  // every file afterwards
    std::vector<std::pair<std::string, std::vector<std::string>>> archives;  // made, with entries
    std::vector<std::pair<std::string, std::string>> moved;                  // from, to
    bool hideJapanese = false;
    bool saveFolderIsRomFolder = false;
    std::vector<std::string> reported = {};  // what each failure names
};

const Case kCases[] = {
    {.what = "a raw ROM, a save file beside it and a state in the save folder",
     .files = {"roms/Game.smc", "roms/Game.srm", "save/Game.zst"},
     .games = {{"Game.smc"}},
     .after = {"roms/Game.zip", "save/Game.zip"},
     .archives = {{"roms/Game.zip", {"Game.smc"}}, {"save/Game.zip", {"Game.srm", "Game.zst"}}},
     .moved = {}},
    {.what = "an existing save archive: loose save files set aside under numbered names",
     .files = {"roms/Game.smc", "roms/Game.srm", "save/Game.srm", "save/Game.zip",
               "save/qvr_save_exists/Game.srm"},
     .games = {{"Game.smc"}},
     .after = {"roms/Game.zip", "save/Game.zip", "save/qvr_save_exists/Game.srm",
               "save/qvr_save_exists/Game_1.srm", "save/qvr_save_exists/Game_2.srm"},
     .archives = {{"roms/Game.zip", {"Game.smc"}}},
     .moved = {{"roms/Game.srm", "save/qvr_save_exists/Game_1.srm"},
               {"save/Game.srm", "save/qvr_save_exists/Game_2.srm"}}},
    {.what = "a split set becomes one archive",
     .files = {"roms/Game.1", "roms/Game.2", "roms/Game.3"},
     .games = {{"Game.1"}},
     .after = {"roms/Game.zip"},
     .archives = {{"roms/Game.zip", {"Game.1", "Game.2", "Game.3"}}},
     .moved = {}},
    {.what = "Game.txt is packed with the saves, Game.1 beside the ROM is not",
     .files = {"roms/Game.smc", "roms/Game.txt", "roms/Game.1"},
     .games = {{"Game.smc"}},
     .after = {"roms/Game.1", "roms/Game.zip", "save/Game.zip"},
     .archives = {{"roms/Game.zip", {"Game.smc"}}, {"save/Game.zip", {"Game.txt"}}},
     .moved = {}},
    {.what = "the saves of a game the filter hides are unmatched",
     .files = {"roms/Jap.smc", "save/Jap.srm", "roms/Game.smc"},
     .games = {{"Jap.smc", "", false, 0}, {"Game.smc"}},
     .after = {"roms/Game.zip", "roms/Jap.smc", "save/qvr_unmatched/Jap.srm"},
     .archives = {{"roms/Game.zip", {"Game.smc"}}},
     .moved = {{"save/Jap.srm", "save/qvr_unmatched/Jap.srm"}},
     .hideJapanese = true},
    {.what = ".SP1 is unmatched; Other.SMC matches *.S* but never moves; zips stay as they are",
     .files = {"roms/Game.zip", "roms/Other.SMC", "save/Tune.SP1", "save/Tune.s01",
               "save/qvr_unmatched/Tune.SP1"},
     .games = {{"Game.zip", "", true}},
     .after = {"roms/Game.zip", "roms/Other.SMC", "save/qvr_unmatched/Tune.SP1",
               "save/qvr_unmatched/Tune.s01", "save/qvr_unmatched/Tune_1.SP1"},
     .archives = {},
     .moved = {{"save/Tune.SP1", "save/qvr_unmatched/Tune_1.SP1"},
               {"save/Tune.s01", "save/qvr_unmatched/Tune.s01"}}},
    {.what = "a game in a subfolder; save data of no game there is unmatched",
     .files = {"roms/sub/Hero.sfc", "roms/sub/HERO.SRM", "roms/sub/Lost.srm", "roms/sub/Lost.cht"},
     .games = {{"Hero.sfc", "sub"}},
     .after = {"roms/sub/Hero.zip", "save/Hero.zip", "save/qvr_unmatched/Lost.cht",
               "save/qvr_unmatched/Lost.srm"},
     .archives = {{"roms/sub/Hero.zip", {"Hero.sfc"}}, {"save/Hero.zip", {"HERO.SRM"}}},
     .moved = {}},
    {.what = "names that differ only in the case of non-ASCII letters belong to one game",
     .files = {"roms/Café Olé.smc", "roms/CAFÉ OLÉ.SRM", "save/CAFÉ OLÉ.zst", "save/ÉTÉ.srm"},
     .games = {{"Café Olé.smc"}},
     .after = {"roms/Café Olé.zip", "save/Café Olé.zip", "save/qvr_unmatched/ÉTÉ.srm"},
     .archives = {{"roms/Café Olé.zip", {"Café Olé.smc"}},
                  {"save/Café Olé.zip", {"CAFÉ OLÉ.SRM", "CAFÉ OLÉ.zst"}}},
     .moved = {}},
    {.what = "an existing ROM archive is left as it is, and so is the raw ROM it does not hold, "
             "which is reported",
     .files = {"roms/Game.smc", "roms/Game.zip"},
     .games = {{"Game.smc"}},
     .after = {"roms/Game.smc", "roms/Game.zip"},
     .archives = {},
     .moved = {},
     .reported = {"Game.smc (ROM)"}},
    {.what = "a save folder that is the ROM folder: the new ROM archive counts as the save archive",
     .files = {"roms/Game.smc", "roms/Game.srm"},
     .games = {{"Game.smc"}},
     .after = {"roms/Game.zip", "roms/qvr_save_exists/Game.srm"},
     .archives = {{"roms/Game.zip", {"Game.smc"}}},
     .moved = {{"roms/Game.srm", "roms/qvr_save_exists/Game.srm"}},
     .saveFolderIsRomFolder = true},
};

class CompressCases : public test::CompressionFixture,
                      public ::testing::WithParamInterface<Case> {};

TEST_P(CompressCases, EveryFileEndsWhereItBelongsWithEveryByte) {
    const Case& c = GetParam();
    for (const std::string& file : c.files) dir.write(file, contentOf(file));
    for (const Game& game : c.games)
        addGame(game.fileName, game.subfolder, game.compressed, game.country);
    if (c.hideJapanese) app.settings().showJapanese = 0;
    if (c.saveFolderIsRomFolder) app.settings().saveDirectory = dir.file("roms");
    const test::Tree before = test::snapshot(dir.path());
    std::map<std::string, uint32_t> times;
    for (const auto& [path, data] : before) times[path] = *fileDosTime(dir.file(path));

    // Archives are packed one at a time or several at once: the outcome is the same.
    const CompressionResult result = compress(c.what[0] % 2 == 0 ? 1 : 4);

    std::vector<std::string> reported;
    for (const CompressionFailure& failure : result.failures) reported.push_back(failure.what);
    EXPECT_EQ(reported, c.reported);
    test::expectNothingLost(before, dir.path());
    EXPECT_EQ(filesBelow(dir.path()), c.after);
    for (const auto& [zip, entries] : c.archives) {
        EXPECT_EQ(entryNames(dir.file(zip)), entries) << zip;
        // Each entry carries the time of the file it was made from.
        std::vector<uint32_t> entryTimes;
        const auto packed = test::zipEntries(dir.file(zip), &entryTimes);
        for (size_t i = 0; i < packed.size(); ++i)
            for (const auto& [path, data] : before) {
                if (platform::baseName(path) == packed[i].first && data == packed[i].second) {
                    EXPECT_EQ(entryTimes[i], times[path]) << zip << " " << packed[i].first;
                }
            }
    }
    for (const auto& [from, to] : c.moved) EXPECT_EQ(dir.read(to), contentOf(from)) << to;
    EXPECT_EQ(result.archivesMade, int(c.archives.size()));
    EXPECT_TRUE(observer.started && observer.finished);
    EXPECT_EQ(observer.position, observer.range);
    EXPECT_FALSE(signals.BusyFlag);
}

INSTANTIATE_TEST_SUITE_P(Library, CompressCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

using Compress = test::CompressionFixture;

TEST_F(Compress, NoListedGameDoesNothing) {
    dir.write("save/Lost.srm", "lost");
    addGame("Jap.smc", "", false, 0);
    app.settings().showJapanese = 0;
    const CompressionResult result = compress();
    EXPECT_FALSE(result.ran);
    EXPECT_FALSE(observer.started);
    EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{"save/Lost.srm"});
}

// The busy period: the rescan that follows ends it, so no release of ResumePreviewSignal here.
TEST_F(Compress, ARescanFollowsAndEndsTheBusyPeriod) {
    dir.write("roms/Game.smc", contentOf("rom"));
    addGame("Game.smc");
    const CompressionResult result = compress();
    EXPECT_TRUE(result.rescanFollows());
    EXPECT_FALSE(signals.ResumePreviewSignal.tryTake());
}

// A ROM folder on a read-only disc: no ROM is packed and no rescan follows; the save files are
// still packed, and the busy period ends here.
TEST_F(Compress, ARomFolderOnADiscKeepsItsRomsAndStillPacksTheSaveFolder) {
    dir.write("roms/Game.smc", contentOf("rom"));
    dir.write("roms/Lost.srm", contentOf("lost"));
    dir.write("save/Game.srm", contentOf("save"));
    addGame("Game.smc");
    ASSERT_EQ(
        ::mount(dir.file("roms").c_str(), dir.file("roms").c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, dir.file("roms").c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0);
    const CompressionResult result = compress();
    ::umount2(dir.file("roms").c_str(), MNT_DETACH);

    EXPECT_TRUE(result.romFolderOnCdRom);
    EXPECT_FALSE(result.rescanFollows());
    EXPECT_TRUE(signals.ResumePreviewSignal.tryTake());
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"roms/Game.smc", "roms/Lost.srm", "save/Game.zip"}));
    EXPECT_EQ(entryNames(dir.file("save/Game.zip")), std::vector<std::string>{"Game.srm"});
}

// Incompressible bytes: an archive is as large as its files.
Bytes noise(size_t size, unsigned seed) {
    Bytes data(size);
    for (auto& byte : data) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return data;
}

// The disk fills up while the ROM archive, or the save archive, is written: the archive's files
// all stay, no archive or temporary file is left, other games are still packed, and the one
// message names what was not compressed and why.
TEST_F(Compress, AFullDiskDuringEitherArchiveDeletesNothing) {
    for (const char* full : {"roms", "save"}) {
        SCOPED_TRACE(full);
        test::SmallDisk disk(dir.file(full), 1 << 20);
        dir.write("roms/Big.smc", noise(700 << 10, 1));
        dir.write("roms/Big.srm", noise(full == std::string("save") ? 1200 << 10 : 10, 2));
        dir.write("save/Big.zst", noise(10, 3));
        dir.write("roms/Small.smc", contentOf("small rom"));
        dir.write("save/Small.srm", contentOf("small save"));
        app.library.games.clear();
        addGame("Big.smc");
        addGame("Small.smc");
        const test::Tree before = test::snapshot(dir.path());
        disk.arm();

        // One archive at a time: two written at once onto the full disk may both fail, which
        // is sound but not what this test looks at.
        const CompressionResult result = compress(1);

        test::expectNothingLost(before, dir.path());
        ASSERT_EQ(result.failures.size(), 1u);
        const std::string what =
            full == std::string("roms") ? "Big.smc (ROM)" : "Big.smc (save files)";
        EXPECT_EQ(result.failures[0].what, what);
        EXPECT_EQ(result.failures[0].problem, CompressionProblem::notWritten);
        const std::vector<std::string> kept =
            full == std::string("roms") ? std::vector<std::string>{"roms/Big.smc"}
                                        : std::vector<std::string>{"roms/Big.srm", "save/Big.zst"};
        for (const std::string& path : kept) EXPECT_EQ(dir.read(path), before.at(path)) << path;
        for (const std::string& file : filesBelow(dir.path()))
            EXPECT_FALSE(platform::isTemporaryFileName(fs::path(file).filename().string())) << file;
        EXPECT_EQ(entryNames(dir.file("roms/Small.zip")), std::vector<std::string>{"Small.smc"});
        EXPECT_EQ(compressionFailureMessage(result.failures),
                  "These were not compressed or moved; their files are still where they were:\n\n" +
                      what +
                      ": the archive could not be written: No space left on device (is the disk "
                      "full?)");
        ::umount2(dir.file(full).c_str(), MNT_DETACH);
        fs::remove_all(dir.file("roms"));
        fs::remove_all(dir.file("save"));
        fs::create_directories(dir.file("roms"));
        fs::create_directories(dir.file("save"));
    }
}

// Small files stay in the zip writer's buffers until their entries and the archive are closed:
// on a disk without a free block only closing fails. Nothing is deleted then either.
TEST_F(Compress, AnArchiveWhoseCloseFailsDeletesNothing) {
    test::SmallDisk disk(dir.file("save"), 64 << 10);
    dir.write("roms/Game.srm", contentOf("beside"));
    dir.write("save/Game.zst", contentOf("state"));
    // Fills every block of the small disk.
    std::vector<uint8_t> filler(4096);
    {
        std::FILE* f = std::fopen(dir.file("save/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        while (std::fwrite(filler.data(), 1, 4096, f) == 4096 && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    addGame("Game.zip", "", true);
    const test::Tree before = test::snapshot(dir.path());
    disk.arm();

    const CompressionResult result = compress();

    test::expectNothingLost(before, dir.path());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].problem, CompressionProblem::notWritten);
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"roms/Game.srm", "save/Game.zst", "save/filler"}));
}

// A save file that cannot be read (reading it fails even for root): that game's save archive
// is not made and its files stay; the other game is packed.
TEST_F(Compress, AnUnreadableSaveFileKeepsItsGamesFiles) {
    dir.write("save/Game.srm", contentOf("sram"));
    fs::create_symlink("/proc/self/mem", dir.file("save/Game.zst"));
    dir.write("save/Other.srm", contentOf("other"));
    addGame("Game.zip", "", true);
    addGame("Other.zip", "", true);
    const test::Tree before = test::snapshot(dir.path());

    const CompressionResult result = compress();

    test::expectNothingLost(before, dir.path());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].what, "Game.zip (save files)");
    EXPECT_EQ(result.failures[0].problem, CompressionProblem::unreadableFile);
    EXPECT_TRUE(fs::is_symlink(dir.file("save/Game.zst")));
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"save/Game.srm", "save/Other.zip"}));
}

// Links are never followed into a folder that is written: a set-aside folder that is a link,
// and a game whose subfolder (from an old qvr.dat) is now a link, are left alone and reported.
TEST_F(Compress, LinkedFoldersAreNeverWrittenInto) {
    test::TestFolder elsewhere;
    dir.write("save/Lost.srm", contentOf("lost"));
    dir.write("roms/real/Game.smc", contentOf("rom"));
    fs::create_directory_symlink(elsewhere.path(), dir.file("save/qvr_unmatched"));
    fs::create_directory_symlink(dir.file("roms/real"), dir.file("roms/linked"));
    addGame("Game.smc", "linked");
    const test::Tree before = test::snapshot(dir.path());

    const CompressionResult result = compress();

    test::expectNothingLost(before, dir.path());
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"roms/real/Game.smc", "save/Lost.srm"}));
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].what, "linked/Game.smc");
    EXPECT_EQ(result.failures[0].problem, CompressionProblem::folderUnsafe);
    EXPECT_EQ(result.failures[1].what, dir.file("save/Lost.srm"));
    EXPECT_EQ(result.failures[1].problem, CompressionProblem::setAsideUnusable);
}

// A read-only folder inside the ROM folder: its ROM cannot be packed and its unmatched save data
// cannot be moved away. Each is tried once and reported; no copy is left in qvr_unmatched.
TEST_F(Compress, AReadOnlySubfolderIsReportedAndLeftWhole) {
    dir.write("roms/ro/Game.smc", contentOf("rom"));
    dir.write("roms/ro/Lost.srm", contentOf("lost"));
    addGame("Game.smc", "ro");
    const std::string ro = dir.file("roms/ro");
    ASSERT_EQ(::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(nullptr, ro.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const test::Tree before = test::snapshot(dir.path());

    const CompressionResult result = compress();
    ::umount2(ro.c_str(), MNT_DETACH);

    test::expectNothingLost(before, dir.path());
    EXPECT_EQ(filesBelow(dir.path()),
              (std::vector<std::string>{"roms/ro/Game.smc", "roms/ro/Lost.srm"}));
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].what, "ro/Game.smc (ROM)");
    EXPECT_EQ(result.failures[0].problem, CompressionProblem::notWritten);
    // Named as what it is: no full disk.
    EXPECT_EQ(compressionFailureText(result.failures[0]),
              "the folder " + ro +
                  " cannot be written into (it is read-only or immutable: Read-only file system)");
    EXPECT_EQ(result.failures[1].what, ro + "/Lost.srm");
    EXPECT_EQ(result.failures[1].problem, CompressionProblem::notMoved);
}

// A run killed after a ROM archive took its name but before the ROM was deleted left the ROM
// beside it, and the library still lists the raw ROM: the next run finishes the job when the
// archive holds the ROM as it is, and says so when it does not.
TEST_F(Compress, ARomLeftBesideItsFinishedArchiveIsDeletedWhenTheArchiveHoldsIt) {
    struct Leftover {
        const char* what;
        const char* game;
        std::vector<std::string> packed;  // the archive's entries, from these files' bytes
        std::vector<std::string> left;    // what lies beside it
        std::vector<std::string> after;
        bool reported;
    };
    const Leftover cases[] = {
        {"the ROM", "Game.smc", {"Game.smc"}, {"Game.smc"}, {"roms/Game.zip"}, false},
        {"the later parts of a split ROM",
         "Game.1",
         {"Game.1", "Game.2", "Game.3"},
         {"Game.2", "Game.3"},
         {"roms/Game.zip"},
         false},
        {"a ROM the archive does not hold",
         "Game.smc",
         {"Other.smc"},
         {"Game.smc"},
         {"roms/Game.smc", "roms/Game.zip"},
         true},
    };
    for (const Leftover& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.file("roms"));
        fs::create_directory(dir.file("roms"));
        {
            ZipWriter zip(dir.file("roms/Game.zip"));
            for (const std::string& name : c.packed) {
                const Bytes data = contentOf(name);
                ASSERT_TRUE(zip.addEntry(name, data.data(), data.size(), 0));
            }
            ASSERT_TRUE(zip.close().ok());
        }
        for (const std::string& name : c.left) dir.write("roms/" + name, contentOf(name));
        app.library.games.clear();
        addGame(c.game);

        const CompressionResult result = compress();

        EXPECT_EQ(filesBelow(dir.path()), c.after);
        EXPECT_EQ(result.leftoversRemoved, c.reported ? 0 : int(c.left.size()));
        ASSERT_EQ(result.failures.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(compressionFailureText(result.failures[0]),
                      "an archive of its name exists and does not hold it as it is: both are "
                      "kept");
        }
    }
}

// Until the folder that took the archive's name is on the disk, a power loss may bring the old
// state back: the ROM must still be there then.
TEST_F(Compress, AnArchiveWhoseFolderCannotBeFlushedDeletesNothing) {
    dir.write("roms/Game.smc", contentOf("rom"));
    addGame("Game.smc");
    platform::setAtomicWriteFaultsForTesting({.folderFlushError = EIO});
    const CompressionResult result = compress();
    platform::setAtomicWriteFaultsForTesting({});

    EXPECT_EQ(filesBelow(dir.path()), (std::vector<std::string>{"roms/Game.smc", "roms/Game.zip"}));
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(compressionFailureText(result.failures[0]),
              "the archive is in place, but could not be flushed to the disk (Input/output "
              "error)");
}

TEST(CompressionMessage, NamesTheFirstFailuresAndCountsTheRest) {
    std::vector<CompressionFailure> failures(20,
                                             {"Game.smc (ROM)", CompressionProblem::notVerified});
    const std::string text = compressionFailureMessage(failures);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 15);
    EXPECT_TRUE(text.ends_with("\n... and 5 more"));
    EXPECT_EQ(compressionFailureMessage({}), "");
}

}  // namespace
}  // namespace qvr
