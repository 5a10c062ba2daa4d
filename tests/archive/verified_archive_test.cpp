/*
 * Tests for writeVerifiedArchive, deletePackedSources and archiveHoldsSources. Each test writes
 * source files in a TestFolder, packs them with writeVerifiedArchive, then reads the archive back
 * with UnzipArchive or compares listings and bytes, to check that every failing result leaves the
 * old archive, the sources and no temporary file behind. The helpers make data that deflate cannot
 * shrink for the full-disk test, a level-1 archive whose compressed size marks an entry that was
 * reused, and forceCrc, which makes different data share a CRC-32 with the original. Faults
 * injected with platform::setAtomicWriteFaultsForTesting are cleared with an empty set after each
 * use.
 */
#include "archive/verified_archive.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "archive/folder_helpers.h"
#include "archive/zip_archive.h"
#include "archive/zip_fixtures.h"
#include "platform/file_system.h"
#include "support/small_disk.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::TestFolder;

// Names directly inside the folder, sorted, so comparisons do not depend on directory order.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Random bytes do not deflate: the archive is as large as its files.
std::vector<uint8_t> incompressible(size_t size, unsigned seed) {
    // A linear congruential generator modulo 2^32; each byte is bits 16 to 23 of the new state, so
    // the same size and seed always give the same bytes and tests can build the expected content
    // again.
    std::vector<uint8_t> data(size);
    for (auto& byte : data) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return data;
}

// An archive whose one entry is deflated at level 1, so that a copy of its compressed bytes can
// be told from the level 9 of a fresh packing.
uint64_t writeLevelOneZip(const std::string& path, const std::string& name,
                          const std::vector<uint8_t>& data) {
    // minizip is used directly so that the compression level can be set to 1.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1,
                          0);
    zipWriteInFileInZip(zip, data.data(), unsigned(data.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    // The compressed size is read back from the finished archive, to be compared with the entry a
    // later packing makes.
    UnzipArchive archive(path);
    archive.goToFirst();
    return archive.currentInfo()->compressedSize;
}

// zlib's CRC-32 started from 0, the value zip entries store.
uint32_t crcOf(const std::vector<uint8_t>& data) {
    return uint32_t(crc32(0, data.data(), uInt(data.size())));
}

// Sets the last four bytes of `data` so that its CRC-32 becomes `wanted`. CRC-32 is affine in
// the data over GF(2), so the 32 unknown bits solve a 32 x 32 linear system.
void forceCrc(std::vector<uint8_t>& data, uint32_t wanted) {
    // The four bytes solved for are the last ones; data must hold at least four.
    const size_t at = data.size() - 4;
    const auto crcWith = [&](uint32_t tail) {
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(tail >> (8 * i));
        return crcOf(data);
    };
    // base is the CRC with a zero tail. Because CRC-32 is affine, any tail gives base XOR the
    // columns of its set bits.
    const uint32_t base = crcWith(0);
    uint32_t column[32];
    // column[bit] is how the CRC changes when only that one tail bit is set.
    for (int bit = 0; bit < 32; ++bit) column[bit] = crcWith(uint32_t(1) << bit) ^ base;
    // Rows of the augmented system: row r holds bit r of every column and of the target.
    uint64_t rows[32];
    // Bits 0 to 31 of row r are bit r of each column; bit 32 is bit r of the change wanted, wanted
    // ^ base.
    for (int r = 0; r < 32; ++r) {
        rows[r] = uint64_t(((wanted ^ base) >> r) & 1) << 32;
        for (int c = 0; c < 32; ++c) rows[r] |= uint64_t((column[c] >> r) & 1) << c;
    }
    // Gauss-Jordan elimination over GF(2), where XOR adds rows; the pivot search expects a row
    // with bit c set at or below row c, so the system must be solvable.
    for (int c = 0; c < 32; ++c) {
        int pivot = c;
        while (!(rows[pivot] >> c & 1)) ++pivot;
        std::swap(rows[c], rows[pivot]);
        // Clearing column c from every other row leaves the identity on the left once all 32
        // columns are done.
        for (int r = 0; r < 32; ++r)
            if (r != c && (rows[r] >> c & 1)) rows[r] ^= rows[c];
    }
    uint32_t tail = 0;
    // After elimination row c states tail bit c directly in its bit 32.
    for (int c = 0; c < 32; ++c) tail |= uint32_t(rows[c] >> 32 & 1) << c;
    // Writes the solved tail into data, which now has the wanted CRC.
    crcWith(tail);
}

class VerifiedArchive : public ::testing::Test {
protected:
    // Each member is the file's full path plus an entry name equal to the file name.
    std::vector<ArchiveMember> members(const std::vector<std::string>& names) const {
        std::vector<ArchiveMember> list;
        for (const auto& name : names) list.push_back({dir.file(name), name});
        return list;
    }
    TestFolder dir;
};

TEST_F(VerifiedArchive, PacksFilesOfAnySizeInOrderWithTheirTimesAndReplacesTheOldArchive) {
    const auto big = bytes(5 << 20, 3);  // several pieces of the streaming buffer
    dir.write("Hero.zst", big);
    dir.write("Hero.srm", "sram");
    dir.write("Hero.zip", "the old archive");
    // Not const: writeVerifiedArchive records each member's size in it, checked below.
    auto list = members({"Hero.zst", "Hero.srm"});

    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);

    UnzipArchive zip(dir.file("Hero.zip"));
    ASSERT_TRUE(zip.goToFirst().ok());
    std::vector<uint8_t> data;
    EXPECT_EQ(zip.currentInfo()->name, "Hero.zst");
    // The entry carries its source file's DOS time.
    EXPECT_EQ(zip.currentInfo()->dosDateTime, fileDosTime(dir.file("Hero.zst")));
    ASSERT_TRUE(zip.readCurrent(data, uint64_t(1) << 30).ok());
    EXPECT_EQ(data, big);
    ASSERT_TRUE(zip.goToNext().ok());
    EXPECT_EQ(zip.currentInfo()->name, "Hero.srm");
    EXPECT_FALSE(zip.goToNext().ok());
    EXPECT_EQ(list[0].size, big.size());
    // The old archive was replaced and no temporary file is left.
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.srm", "Hero.zip", "Hero.zst"}));
}

// Compression makes archives only anew: a file that took the name meanwhile (another program,
// a second QVR) is never replaced, however late it came.
TEST_F(VerifiedArchive, AnArchiveMadeAnewNeverReplacesAFileThatTookItsName) {
    dir.write("Hero.smc", "rom");
    auto list = members({"Hero.smc"});
    // With Replace::never the archive is written while the name is free.
    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list, platform::Replace::never),
              ArchiveWriteResult::written);

    dir.write("Late.smc", "rom");
    dir.write("Late.zip", "someone else's archive");
    list = members({"Late.smc"});
    // An existing Late.zip gives replaceFailed and keeps its bytes.
    EXPECT_EQ(writeVerifiedArchive(dir.file("Late.zip"), list, platform::Replace::never),
              ArchiveWriteResult::replaceFailed);
    const auto kept = dir.read("Late.zip");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's archive");
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"Hero.smc", "Hero.zip", "Late.smc", "Late.zip"}));
}

TEST_F(VerifiedArchive, AnUnreadableSourceLeavesTheOldArchiveAndNoTemporaryFile) {
    dir.write("Hero.srm", "sram");
    dir.write("Hero.zip", "the old archive");
    fs::create_directory(dir.file("Hero.dir"));
    // A missing file and a folder each count as an unreadable source.
    for (const std::string bad : {"Hero.missing", "Hero.dir"}) {
        auto list = members({"Hero.srm", bad});
        EXPECT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list),
                  ArchiveWriteResult::sourceUnreadable)
            << bad;
    }
    const auto old = dir.read("Hero.zip");
    EXPECT_EQ(std::string(old.begin(), old.end()), "the old archive");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.dir", "Hero.srm", "Hero.zip"}));
}

// Three incompressible sources of 300 KiB and an old 50 KiB archive fill 950 KiB of the 1 MiB
// (1048576 bytes) disk, leaving no room for a new archive of about 900 KiB; the files are written
// before disk.arm().
TEST_F(VerifiedArchive, AFullDiskLeavesEverySourceAndTheOldArchiveWhole) {
    fs::create_directory(dir.file("save"));
    test::SmallDisk disk(dir.file("save"), 1 << 20);
    const auto old = incompressible(50 << 10, 1);
    dir.write("save/Hero.zip", old);
    dir.write("save/Hero.zst", incompressible(300 << 10, 2));
    dir.write("save/Hero.zs1", incompressible(300 << 10, 3));
    dir.write("save/Hero.zs2", incompressible(300 << 10, 4));
    disk.arm();
    std::vector<ArchiveMember> list;
    for (const char* name : {"Hero.zst", "Hero.zs1", "Hero.zs2"})
        list.push_back({dir.file(std::string("save/") + name), name});

    EXPECT_EQ(writeVerifiedArchive(dir.file("save/Hero.zip"), list),
              ArchiveWriteResult::writeFailed);

    EXPECT_EQ(dir.read("save/Hero.zip"), old);
    EXPECT_EQ(dir.read("save/Hero.zs2"), incompressible(300 << 10, 4));
    EXPECT_EQ(listing(dir.file("save")),
              (std::vector<std::string>{"Hero.zip", "Hero.zs1", "Hero.zs2", "Hero.zst"}));
}

// A file unchanged since it was unpacked takes its old entry's compressed bytes; the read-back
// compares every entry with its source byte for byte, so even a file that only shares its
// size and CRC-32 with an old entry is never taken for it.
TEST_F(VerifiedArchive, UnchangedFilesKeepTheirCompressedEntryAndEveryEntryMatchesItsSource) {
    std::vector<uint8_t> state(64 << 10);
    // The first 4096 bytes are zero and the rest repeats, so the data compresses and levels 1 and
    // 9 give different sizes.
    for (size_t i = 0; i < state.size(); ++i) state[i] = uint8_t(i % 251 * (i / 4096));
    const uint64_t levelOne = writeLevelOneZip(dir.file("Hero.zip"), "Hero.zst", state);
    dir.write("Hero.zst", state);
    auto list = members({"Hero.zst"});
    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);
    UnzipArchive reused(dir.file("Hero.zip"));
    ASSERT_TRUE(reused.goToFirst().ok());
    // The same compressed size as the level-1 entry shows that its bytes were reused.
    EXPECT_EQ(reused.currentInfo()->compressedSize, levelOne);
    std::vector<uint8_t> data;
    ASSERT_TRUE(reused.readCurrent(data, 1 << 20).ok());
    EXPECT_EQ(data, state);
    auto fresh = members({"Hero.zst"});
    ASSERT_EQ(writeVerifiedArchive(dir.file("Fresh.zip"), fresh), ArchiveWriteResult::written);
    UnzipArchive deflated(dir.file("Fresh.zip"));
    ASSERT_TRUE(deflated.goToFirst().ok());
    // A new archive of the same file deflates anew and its size differs.
    EXPECT_NE(deflated.currentInfo()->compressedSize, levelOne);
    fs::remove(dir.file("Fresh.zip"));

    writeLevelOneZip(dir.file("Hero.zip"), "Hero.zst", state);
    const auto oldArchive = dir.read("Hero.zip");
    std::vector<uint8_t> other = state;
    // One byte changes, then forceCrc sets the last four so that size and CRC both equal the old
    // entry's.
    other[100] ^= 0x55;
    forceCrc(other, crcOf(state));
    ASSERT_EQ(crcOf(other), crcOf(state));
    dir.write("Hero.zst", other);
    list = members({"Hero.zst"});
    // The byte-for-byte read-back catches the difference: verifyFailed, with the old archive and
    // the source unchanged.
    EXPECT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::verifyFailed);
    EXPECT_EQ(dir.read("Hero.zip"), oldArchive);
    EXPECT_EQ(dir.read("Hero.zst"), other);
}

TEST_F(VerifiedArchive, OnlySourcesUnchangedSincePackingAreDeleted) {
    dir.write("Hero.srm", "sram");
    platform::setReadOnly(dir.write("Hero.cht", "cheats"));
    dir.write("Hero.zst", "state");
    auto list = members({"Hero.srm", "Hero.cht", "Hero.zst"});
    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);
    // Hero.zst changes after packing, its size too, so it must stay.
    dir.write("Hero.zst", "a newer state");

    // Two files are deleted, the read-only Hero.cht among them.
    EXPECT_EQ(deletePackedSources(list), 2);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.zip", "Hero.zst"}));
}

// A power loss after the archive took its name but before its folder reached the disk may bring
// the old archive back: its sources must still be there then.
TEST_F(VerifiedArchive, AFolderThatCannotBeFlushedKeepsEverySource) {
    dir.write("Hero.srm", "sram");
    auto list = members({"Hero.srm"});
    // Flushing the folder after the archive takes its name fails with EIO.
    platform::setAtomicWriteFaultsForTesting({.folderFlushError = EIO});
    int error = 0;
    const ArchiveWriteResult result =
        writeVerifiedArchive(dir.file("Hero.zip"), list, platform::Replace::existing, &error);
    platform::setAtomicWriteFaultsForTesting({});
    EXPECT_EQ(result, ArchiveWriteResult::notFlushed);
    EXPECT_EQ(error, EIO);
    // The new archive is in place and its source is still beside it.
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.srm", "Hero.zip"}));
}

TEST_F(VerifiedArchive, TheCauseOfAFailedWriteIsGiven) {
    // 10000 bytes cannot fit in the 10 bytes each file may take.
    dir.write("Hero.srm", std::vector<uint8_t>(10000, 1));
    auto list = members({"Hero.srm"});
    for (const int cause : {ENOSPC, EDQUOT, EFBIG}) {
        platform::setAtomicWriteFaultsForTesting({.bytesPerFile = 10, .failureError = cause});
        int error = 0;
        EXPECT_EQ(
            writeVerifiedArchive(dir.file("Hero.zip"), list, platform::Replace::existing, &error),
            ArchiveWriteResult::writeFailed);
        EXPECT_EQ(error, cause);
    }
    platform::setAtomicWriteFaultsForTesting({});
    // No archive or temporary file is left after any of the three failures.
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"Hero.srm"});
}

// An archive is never readable by more people than the most private of its files.
TEST_F(VerifiedArchive, TheArchiveIsNoMoreReadableThanItsFiles) {
    struct Case {
        const char* what;
        fs::perms srm, zst, archive;
    };
    using enum fs::perms;
    // shared is 0644; secret is 0600.
    const fs::perms shared = owner_read | owner_write | group_read | others_read;
    const fs::perms secret = owner_read | owner_write;
    // The archive stays writable by its owner even when a file is read-only, and loses group and
    // others reading whenever any file lacks it.
    const Case cases[] = {
        {"all shared", shared, shared, shared},
        {"one private", shared, secret, secret},
        {"private and read-only", owner_read, shared, secret},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed so that every case makes the archive anew.
        fs::remove(dir.file("Hero.zip"));
        fs::permissions(dir.write("Hero.srm", "sram"), c.srm);
        fs::permissions(dir.write("Hero.zst", "state"), c.zst);
        auto list = members({"Hero.srm", "Hero.zst"});
        ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);
        EXPECT_EQ(fs::status(dir.file("Hero.zip")).permissions(), c.archive);
    }
}

// A link where the archive goes is replaced itself; the file it points to is never written.
TEST_F(VerifiedArchive, ALinkAtTheArchivesNameIsReplacedNotFollowed) {
    const auto victim = dir.write("elsewhere/victim.zip", "someone else's file");
    fs::create_directory(dir.file("save"));
    fs::create_symlink(victim, dir.file("save/Hero.zip"));
    dir.write("save/Hero.srm", "sram");
    std::vector<ArchiveMember> list = {{dir.file("save/Hero.srm"), "Hero.srm"}};
    ASSERT_EQ(writeVerifiedArchive(dir.file("save/Hero.zip"), list), ArchiveWriteResult::written);
    // Hero.zip is now a regular file, not the link.
    EXPECT_FALSE(fs::is_symlink(dir.file("save/Hero.zip")));
    const auto kept = dir.read("elsewhere/victim.zip");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's file");
}

// A run killed between placing an archive and deleting its files left them beside it.
TEST_F(VerifiedArchive, ArchiveHoldsSourcesOnlyWhenEveryEntryEqualsItsFile) {
    dir.write("Game.1", "part one");
    dir.write("Game.2", "part two");
    auto list = members({"Game.1", "Game.2"});
    ASSERT_EQ(writeVerifiedArchive(dir.file("Game.zip"), list), ArchiveWriteResult::written);
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool held;
    };
    // Any subset of held files in any case counts as held; a name the archive lacks or changed
    // content does not.
    const Case cases[] = {
        {"both parts as packed", {"Game.1", "Game.2"}, true},
        {"the second part alone", {"Game.2"}, true},
        {"a name in another case", {"GAME.2"}, true},
        {"a file the archive does not hold", {"Game.3"}, false},
        {"a part changed since", {"Game.1", "Changed.2"}, false},
    };
    // GAME.2 holds the same bytes as Game.2, written after packing.
    dir.write("GAME.2", "part two");
    dir.write("Game.3", "part three");
    dir.write("Changed.2", "part 2!!");
    for (const Case& c : cases) {
        std::vector<ArchiveMember> leftovers;
        for (const std::string& name : c.files)
            leftovers.push_back({dir.file(name), name == "Changed.2" ? "Game.2" : name});
        EXPECT_EQ(archiveHoldsSources(dir.file("Game.zip"), leftovers), c.held) << c.what;
    }
}

}  // namespace
}  // namespace qvr
