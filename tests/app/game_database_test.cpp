/*
 * Tests the game database: a library is encoded to bytes, packed by saveLibrary into a zip file
 * holding one deflated "gamelist" entry, and read back by readLibraryFile or decodeLibrary. The
 * helpers build a two-game sample library with all four side lists filled, and compare games
 * through their 72-byte stored form and their texts. The byte tests rely on a fixed layout: a
 * 28-byte header ending in the game count, records of 72 fixed bytes plus three length-prefixed
 * texts and an options flag, then four counted side lists. Loading reports damaged content as
 * crcError and leaves the target library empty, while saving must leave the previous file whole
 * whenever a write fails.
 */
#include "app/game_database.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>

#include "archive/zip_archive.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

// Builds one game with fixed header fields and the given identity; isCompressed follows from the
// member name, so a game with no member name counts as a loose file.
std::unique_ptr<RomInfo> makeGame(const std::string& file, const std::string& member,
                                  const std::string& subfolder, uint8_t country, uint32_t crc) {
    auto g = std::make_unique<RomInfo>();
    g->fileName = file;
    g->memberName = member;
    g->subfolder = subfolder;
    g->makerCode = {'0', '1'};
    g->imageSize = 1048576 + 512;
    g->storedSize = 700000;
    g->computedChecksum = 0xBEEF;
    g->imageCrc = crc;
    g->hasCopierHeader = 1;
    g->isCompressed = member.empty() ? 0 : 1;
    g->sizeMegabits = 8;
    g->header.title = {'T', 'E', 'S', 'T'};
    g->header.country = country;
    g->header.checksum = 0xBEEF;
    g->header.checksumComplement = 0x4110;
    return g;
}

// The first game is zipped, the second is loose with no member name or subfolder; the error codes
// are one negative and one positive, and the last duplicate's CRC has its top bit set, so both
// signs have to survive the round trip.
GameLibrary sampleLibrary() {
    GameLibrary lib;
    lib.games.push_back(makeGame("Zelda.zip", "ZELDA.SMC", "rpg/snes", 1, 0x11111111));
    lib.games.push_back(makeGame("mario.smc", "", "", 0, 0x22222222));
    lib.nonJapStoredMB = 1.5f;
    lib.nonJapUncompressedMB = 2.25f;
    lib.japStoredMB = 0.75f;
    lib.japUncompressedMB = 0.75f;
    lib.uniqueJapCount = 1;
    lib.uniqueNonJapCount = 1;
    lib.zipsWithErrors = {{"/roms/bad.zip", -105, 0}, {"/roms/worse.zip", 200, 0}};
    lib.duplicates = {{"/roms/a.smc", 0x33333333, 1},
                      {"/roms/b.smc", 0x33333333, 1},
                      {"/roms/c.smc", int32_t(0x80000001u), 0}};
    lib.zipsWithoutRoms = {{"/roms/readme.zip", 0, 0}};
    lib.zipsWithMultipleRoms = {{"/roms/pack.zip", 3, 1}};
    return lib;
}

// The count is asserted first so that the loop never indexes past the end of b; the 72-byte stored
// form covers every fixed field at once, and options are compared only when both games have them.
void expectSameGames(const GameLibrary& a, const GameLibrary& b) {
    ASSERT_EQ(a.gameCount(), b.gameCount());
    for (size_t i = 0; i < a.games.size(); ++i) {
        uint8_t x[72], y[72];
        a.games[i]->toStoredBytes(x);
        b.games[i]->toStoredBytes(y);
        EXPECT_EQ(0, memcmp(x, y, 72)) << i;
        EXPECT_EQ(a.games[i]->fileName, b.games[i]->fileName);
        EXPECT_EQ(a.games[i]->memberName, b.games[i]->memberName);
        EXPECT_EQ(a.games[i]->subfolder, b.games[i]->subfolder);
        EXPECT_EQ(bool(a.games[i]->options), bool(b.games[i]->options));
        if (a.games[i]->options && b.games[i]->options) {
            EXPECT_TRUE(sameOptions(*a.games[i]->options, *b.games[i]->options));
        }
    }
}

TEST(GameDatabase, RoundTripWithSideListsAndOptions) {
    test::TestFolder dir;
    GameLibrary lib = sampleLibrary();
    GameOptions defaults{};
    // saveSlots is changed so that these options differ from the defaults and are kept on save,
    // unlike the ones in OptionsEqualToDefaultsAreDroppedOnSave.
    lib.games[0]->options = std::make_unique<GameOptions>();
    lib.games[0]->options->saveSlots = 3;  // differs from the defaults in one byte only
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), lib, defaults).ok());

    GameLibrary back;
    ASSERT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::loaded);
    expectSameGames(lib, back);
    EXPECT_EQ(back.nonJapStoredMB, 1.5f);
    EXPECT_EQ(back.nonJapUncompressedMB, 2.25f);
    EXPECT_EQ(back.japStoredMB, 0.75f);
    EXPECT_EQ(back.uniqueJapCount, 1);
    EXPECT_EQ(back.zipsWithErrors, lib.zipsWithErrors);
    EXPECT_EQ(back.duplicates, lib.duplicates);  // one CRC's nodes stay adjacent, in order
    EXPECT_EQ(back.zipsWithoutRoms, lib.zipsWithoutRoms);
    EXPECT_EQ(back.zipsWithMultipleRoms, lib.zipsWithMultipleRoms);

    // With reload the side lists are not read.
    GameLibrary reloaded;
    // Passing true reloads only the games, so the side lists must come back empty while every game
    // still matches.
    ASSERT_EQ(readLibraryFile(dir.file("qvr.dat"), reloaded, true), LibraryLoadResult::loaded);
    expectSameGames(lib, reloaded);
    EXPECT_TRUE(reloaded.duplicates.empty());
}

TEST(GameDatabase, EntryLayoutAndAbsentTexts) {
    GameLibrary lib = sampleLibrary();
    auto bytes = encodeLibrary(lib, GameOptions{});
    // The header is 28 bytes: the non-Japanese stored size at offset 0, five more 32-bit fields,
    // then the game count at offset 24.
    ByteReader in(bytes.data(), bytes.size());
    EXPECT_EQ(in.f32(), 1.5f);
    in.skip(20);
    EXPECT_EQ(in.i32(), 2);
    // First record: 72 bytes with zero reference slots, three texts, flag 0.
    const uint8_t* rec = bytes.data() + 28;
    // The offsets checked are zero slots inside the fixed 72 bytes; the CRC sits at 28 and the
    // country byte at 61.
    for (int slot : {4, 8, 12, 68}) EXPECT_EQ(readLe32(rec + slot), 0u) << slot;
    EXPECT_EQ(readLe32(rec + 28), 0x11111111u);
    EXPECT_EQ(rec[61], 1);  // country
    // First record: 72 fixed bytes + 2-byte lengths for three texts (6) + a flag byte (1) = 79,
    // plus "Zelda.zip" (9), "ZELDA.SMC" (9) and "rpg/snes" (8), so 105 bytes, with the options
    // flag as its last byte.
    size_t first = 79 + 9 + 9 + 8;
    EXPECT_EQ(readLe16(rec + 72), 9);
    EXPECT_EQ(rec[first - 1], 0);
    // Second record: member name and subfolder absent, so 79 + L1 bytes.
    const uint8_t* second = rec + first;
    // Each length sits just after the text before it, so the member length is at 74 + 9, the
    // subfolder length at 76 + 9 and the flag at 78 + 9.
    EXPECT_EQ(readLe16(second + 72), 9);
    EXPECT_EQ(readLe16(second + 74 + 9), 0);
    EXPECT_EQ(readLe16(second + 76 + 9), 0);
    EXPECT_EQ(second[78 + 9], 0);
    // Then the side lists: count, nodes of 18 + L bytes.
    const uint8_t* lists = second + 79 + 9;
    // The list of zips with errors comes first: a count of 2, then a node that starts with a zero
    // slot, holds the error code at offset 4 and the text length at 16 (13 for "/roms/bad.zip").
    EXPECT_EQ(readLe32(lists), 2u);
    EXPECT_EQ(readLe32(lists + 4), 0u);
    EXPECT_EQ(int32_t(readLe32(lists + 8)), -105);
    EXPECT_EQ(readLe16(lists + 20), 13);
    // The totals follow the sample: error nodes of 18+13 and 18+15, three duplicate nodes of
    // 18+11, one zip without ROMs (18+16) and one with several (18+14), each list led by its
    // 4-byte count.
    size_t total = 28 + first + 79 + 9 + (4 + 18 + 13 + 18 + 15) + (4 + 3 * (18 + 11)) +
                   (4 + 18 + 16) + (4 + 18 + 14);
    EXPECT_EQ(bytes.size(), total);
}

TEST(GameDatabase, OptionsEqualToDefaultsAreDroppedOnSave) {
    GameLibrary lib = sampleLibrary();
    GameOptions defaults{};
    defaults.volume = 80;
    // The game's options are copied from the defaults, so they match them exactly; encoding clears
    // them from the library itself, and the decoded game has none either.
    lib.games[1]->options = std::make_unique<GameOptions>(defaults);
    auto bytes = encodeLibrary(lib, defaults);
    EXPECT_FALSE(lib.games[1]->options);
    GameLibrary back;
    ASSERT_TRUE(decodeLibrary(bytes, back, false));
    EXPECT_FALSE(back.games[1]->options);
}

// The database never keeps games the library no longer has.
TEST(GameDatabase, EmptyLibraryReplacesTheOldFileWithADatabaseOfNoGames) {
    test::TestFolder dir;
    GameLibrary old = sampleLibrary();
    // The old file is saved under an upper-case name and the empty save goes to a lower-case one,
    // so the save has to replace the file whose name differs only in case.
    ASSERT_TRUE(saveLibrary(dir.file("QVR.DAT"), old, GameOptions{}).ok());
    GameLibrary empty;
    EXPECT_TRUE(saveLibrary(dir.file("qvr.dat"), empty, GameOptions{}).ok());
    // back starts out full, so the check that follows shows that the load cleared it.
    GameLibrary back = sampleLibrary();
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::loaded);
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(platform::fileExists(dir.file("qvr.dat")));
}

TEST(GameDatabase, MissingOrForeignFileIsNotOpened) {
    test::TestFolder dir;
    GameLibrary lib;
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), lib, false), LibraryLoadResult::notOpened);
    // A file that exists but is not a zip archive counts as not opened, the same as no file at
    // all.
    dir.write("qvr.dat", "not a zip archive at all");
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), lib, false), LibraryLoadResult::notOpened);
}

TEST(GameDatabase, NameIsFoundWithoutRegardToCase) {
    test::TestFolder dir;
    GameLibrary lib = sampleLibrary();
    // Saved as QVR.DAT and then read as qvr.dat: the lookup has to match the name whatever its
    // case.
    ASSERT_TRUE(saveLibrary(dir.file("QVR.DAT"), lib, GameOptions{}).ok());
    GameLibrary back;
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::loaded);
    EXPECT_EQ(back.gameCount(), 2);
}

TEST(GameDatabase, SavingReplacesTheFileThatLoadingFinds) {
    // A database named in another case is the one that loads, so a save must replace it
    // rather than put a second file beside it that the next start may never read.
    test::TestFolder dir;
    GameLibrary old = sampleLibrary();
    ASSERT_TRUE(saveLibrary(dir.file("QVR.DAT"), old, GameOptions{}).ok());
    GameLibrary fresh;
    fresh.games.push_back(makeGame("new.smc", "", "", 1, 0x44444444));
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), fresh, GameOptions{}).ok());
    // Exactly one entry in the folder shows the save replaced QVR.DAT instead of writing qvr.dat
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    GameLibrary back;
    ASSERT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::loaded);
    expectSameGames(fresh, back);
}

TEST(GameDatabase, EntryFailingItsCrcCheck) {
    test::TestFolder dir;
    GameLibrary lib = sampleLibrary();
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), lib, GameOptions{}).ok());
    // Flip the stored CRC-32 in both headers: the data inflates, the check fails.
    auto zip = dir.read("qvr.dat");
    // By the zip format, a local header keeps its CRC-32 at offset 14 and a central directory
    // header at offset 16; flipping both keeps the two headers in agreement, so only the check
    // against the inflated data fails.
    for (size_t i = 0; i + 4 <= zip.size(); ++i) {
        uint32_t sig = readLe32(&zip[i]);
        if (sig == 0x04034b50) zip[i + 14] ^= 0xFF;
        if (sig == 0x02014b50) zip[i + 16] ^= 0xFF;
    }
    dir.write("qvr.dat", zip);
    GameLibrary back;
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::crcError);
    EXPECT_TRUE(back.empty());
}

// Damaged entries are refused like a CRC failure and never read past the entry.
TEST(GameDatabase, TruncatedAndLyingEntriesAreDamaged) {
    GameLibrary lib = sampleLibrary();
    lib.games[0]->options = std::make_unique<GameOptions>();
    lib.games[0]->options->volume = 1;
    const auto good = encodeLibrary(lib, GameOptions{});
    // Returns a copy of the good bytes with one 32-bit count overwritten, so each case damages
    // exactly one field.
    auto withCount = [&](size_t at, uint32_t value) {
        auto b = good;
        writeLe32(&b[at], value);
        return b;
    };
    // The side lists are the last 4 + 18+13 + 18+15 + 4 + 3*29 + 4 + 18+16 + 4 + 18+14 bytes;
    // lists is where the error-list count begins.
    size_t firstRecord = 28, lists = good.size() - ((4 + 18 + 13 + 18 + 15) + (4 + 3 * 29) +
                                                    (4 + 18 + 16) + (4 + 18 + 14));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"header cut", {good.begin(), good.begin() + 20}},
        {"record cut", {good.begin(), good.begin() + static_cast<ptrdiff_t>(firstRecord) + 50}},
        {"options cut",
         {good.begin(), good.begin() + static_cast<ptrdiff_t>(firstRecord) + 79 + 26 + 10}},
        {"side list cut", {good.begin(), good.end() - 3}},
        {"negative game count", withCount(24, 0xFFFFFFFFu)},
        {"game count beyond entry", withCount(24, 1000000)},
        {"negative side-list count", withCount(lists, 0x80000000u)},
        {"side-list count beyond entry", withCount(lists, 5000)},
    };
    auto longText = good;
    // Sets the first record's file-name length to 0xFFFF, far past the end of the entry.
    writeLe16(&longText[firstRecord + 72], 0xFFFF);
    cases.push_back({"text length beyond entry", longText});
    for (auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        GameLibrary back;
        EXPECT_FALSE(decodeLibrary(bytes, back, false));
        EXPECT_TRUE(back.empty());
        // A failed decode must clear the side lists too, not just the games.
        EXPECT_TRUE(back.zipsWithErrors.empty());
    }
    test::TestFolder dir;
    {
        // Stores the "record cut" bytes as a valid zip entry, so its CRC matches; the load must
        // still report crcError, because the content itself is damaged.
        ZipWriter zip(dir.file("qvr.dat"));
        ASSERT_TRUE(zip.addEntry("gamelist", cases[1].second.data(), cases[1].second.size(), 0));
        ASSERT_TRUE(zip.close().ok());
    }
    GameLibrary back;
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::crcError);
}

// A database that describes no games loads as an empty library, whatever its totals.
TEST(GameDatabase, NoGamesIsDecidedByTheGameCount) {
    GameLibrary japaneseOnly;
    japaneseOnly.games.push_back(makeGame("jp.smc", "", "", 0, 1));
    japaneseOnly.japStoredMB = 1.0f;
    GameLibrary back;
    ASSERT_TRUE(decodeLibrary(encodeLibrary(japaneseOnly, GameOptions{}), back, false));
    EXPECT_EQ(back.gameCount(), 1);  // zero non-Japanese totals do not empty it

    // 28 header bytes with a zero game count, then four zero side-list counts.
    std::vector<uint8_t> header(28 + 16, 0);
    writeLe32(&header[0], 0x3F800000);  // 1.0f, but no games
    ASSERT_TRUE(decodeLibrary(header, back, false));
    EXPECT_TRUE(back.empty());
    // With no games the totals are cleared as well, even though the header holds 1.0f.
    EXPECT_EQ(back.nonJapStoredMB, 0.0f);
}

TEST(GameDatabase, ArchiveHasOneDeflatedEntryWithoutTimeStamp) {
    test::TestFolder dir;
    GameLibrary lib = sampleLibrary();
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), lib, GameOptions{}).ok());
    unzFile z = unzOpen(dir.file("qvr.dat").c_str());
    ASSERT_TRUE(z);
    unz_global_info global;
    ASSERT_EQ(unzGetGlobalInfo(z, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 1u);
    ASSERT_EQ(unzGoToFirstFile(z), UNZ_OK);
    unz_file_info info;
    char name[64];
    ASSERT_EQ(unzGetCurrentFileInfo(z, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_STREQ(name, "gamelist");
    // Method 8 is deflate; no extra field and no comment are written.
    EXPECT_EQ(info.compression_method, 8u);
    EXPECT_EQ(info.size_file_extra, 0u);
    EXPECT_EQ(info.size_file_comment, 0u);
    EXPECT_EQ(info.tmu_date.tm_year, 1980u);  // the DOS form of all-zero date fields
    EXPECT_EQ(info.tmu_date.tm_hour, 0u);
    unzClose(z);
}

}  // namespace
}  // namespace qvr

namespace qvr {
namespace {

// A crafted database passes its CRC check yet claims more unique images than it has records
// (sums that overflow 32 bits among them): it is refused as damaged when it is loaded.
TEST(GameDatabase, UniqueCountsBeyondTheRecordsAreDamaged) {
    test::TestFolder dir;
    struct Case {
        int32_t japanese, nonJapanese;
        LibraryLoadResult expected;
    } cases[] = {
        {INT32_MAX, INT32_MAX, LibraryLoadResult::crcError},
        {INT32_MAX, 0, LibraryLoadResult::crcError},
        {2, 1, LibraryLoadResult::crcError},
        {-1, 1, LibraryLoadResult::crcError},
        {0, INT32_MIN, LibraryLoadResult::crcError},
        {1, 1, LibraryLoadResult::loaded},
        {0, 2, LibraryLoadResult::loaded},
        {0, 0, LibraryLoadResult::loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.japanese) + " + " + std::to_string(c.nonJapanese));
        GameLibrary lib = sampleLibrary();
        lib.uniqueJapCount = c.japanese;
        lib.uniqueNonJapCount = c.nonJapanese;
        ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), lib, GameOptions{}).ok());
        // The check applies to both a full load and a reload, and a refused load leaves the
        // library empty.
        for (bool reload : {false, true}) {
            GameLibrary back;
            EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, reload), c.expected);
            EXPECT_EQ(back.empty(), c.expected != LibraryLoadResult::loaded);
        }
    }
}

// An older version wrote through the fixed name "qvr.dat.qvrtmp" and followed a link there,
// overwriting the file it named and turning qvr.dat into that link.
TEST(GameDatabase, ALinkAtTheOldTemporaryNameIsNeverFollowed) {
    test::TestFolder dir;
    const auto victim = dir.write("victim.txt", "the user's file");
    // The link points at a user file; after the save the file must be unchanged and the link still
    // there, not replaced by the database.
    std::filesystem::create_symlink(victim, dir.file("qvr.dat.qvrtmp"));
    GameLibrary lib = sampleLibrary();
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), lib, GameOptions{}).ok());
    const auto kept = dir.read("victim.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's file");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("qvr.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("qvr.dat.qvrtmp")));
    GameLibrary back;
    EXPECT_EQ(readLibraryFile(dir.file("qvr.dat"), back, false), LibraryLoadResult::loaded);
}

// Every level of a full disk, injected: the old database stays whole and the cause is named.
TEST(GameDatabase, FullDiskKeepsTheOldDatabase) {
    test::TestFolder dir;
    GameLibrary old = sampleLibrary();
    ASSERT_TRUE(saveLibrary(dir.file("qvr.dat"), old, GameOptions{}).ok());
    const auto before = dir.read("qvr.dat");
    GameLibrary bigger = sampleLibrary();
    for (uint32_t i = 0; i < 200; ++i)
        bigger.games.push_back(makeGame("game" + std::to_string(i) + ".smc", "", "", 1, i));
    // The bigger library is saved once only to measure its file size, and then removed so that the
    // folder again holds just qvr.dat.
    ASSERT_TRUE(saveLibrary(dir.file("bigger.dat"), bigger, GameOptions{}).ok());
    const uint64_t size = dir.read("bigger.dat").size();
    std::filesystem::remove(dir.file("bigger.dat"));
    // Every room tried is smaller than the full file, from none at all to one byte short.
    for (uint64_t room : {uint64_t(0), uint64_t(1), uint64_t(30), size / 2, size - 1}) {
        platform::AtomicWriteFaults full;
        full.bytesPerFile = room;
        platform::setAtomicWriteFaultsForTesting(full);
        const platform::WriteResult result =
            saveLibrary(dir.file("qvr.dat"), bigger, GameOptions{});
        // The faults are cleared right after the save, so no later write in the test is cut short.
        platform::setAtomicWriteFaultsForTesting({});
        EXPECT_EQ(result.outcome, platform::WriteOutcome::notWritten) << room;
        EXPECT_EQ(result.cause(), "No space left on device") << room;
        EXPECT_EQ(dir.read("qvr.dat"), before) << room;
        // One entry left means no partial or temporary file remains beside qvr.dat.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << room;
    }
}

}  // namespace
}  // namespace qvr
