/*
 * Tests ZipWriter and UnzipArchive against archives they write themselves, and against forged
 * archives from writeForgedZip whose declared size and CRC can disagree with the stored bytes. A
 * writer is opened on a target path, given entries with addEntry and committed with close(). A
 * reader is opened on a path, moved with goToFirst and goToNext, and queried with currentInfo and
 * readCurrent. Each call returns a ZipResult whose status is checked, and whose code holds
 * minizip's return value where the failure comes from minizip.
 */
#include "archive/zip_archive.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "archive/zip_fixtures.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::bytes;
using test::crcOf;
using test::honest;
using test::kSomeDosTime;
using test::TestFolder;
using test::writeForgedZip;

TEST(ZipArchive, RoundTripKeepsNamesDataAndTimes) {
    TestFolder dir;
    // b has size 0, so the round trip covers an empty entry beside a 1000-byte one.
    const auto a = bytes(1000, 1), b = bytes(0, 2);
    {
        ZipWriter zip(dir.file("t.zip"));
        ASSERT_TRUE(zip.isOpen());
        ASSERT_TRUE(zip.addEntry("a.smc", a.data(), a.size(), kSomeDosTime));
        ASSERT_TRUE(zip.addEntry("empty", b.data(), b.size(), kSomeDosTime + 1));
        ASSERT_TRUE(zip.close().ok());
    }
    UnzipArchive unzip(dir.file("t.zip"));
    ASSERT_TRUE(unzip.isOpen());
    ASSERT_TRUE(unzip.goToFirst().ok());
    auto info = unzip.currentInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "a.smc");
    EXPECT_EQ(info->uncompressedSize, 1000u);
    EXPECT_EQ(info->crc, crcOf(a));
    EXPECT_EQ(info->dosDateTime, kSomeDosTime);
    std::vector<uint8_t> out;
    EXPECT_TRUE(unzip.readCurrent(out, 1000).ok());
    EXPECT_EQ(out, a);
    // The limit given to readCurrent caps the entry's size. 1000 fits exactly, while 999 is one
    // short and gives entryTooLarge. The refused read leaves out empty rather than holding the
    // 1000 bytes from the read before it.
    EXPECT_EQ(unzip.readCurrent(out, 999).status, ZipStatus::entryTooLarge);
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(unzip.goToNext().ok());
    EXPECT_EQ(unzip.currentInfo()->dosDateTime, kSomeDosTime + 1);
    // A limit of 0 is enough for the empty entry.
    EXPECT_TRUE(unzip.readCurrent(out, 0).ok());
    EXPECT_TRUE(out.empty());
    const ZipResult end = unzip.goToNext();
    EXPECT_EQ(end.status, ZipStatus::endOfList);
    EXPECT_EQ(end.code, UNZ_END_OF_LIST_OF_FILE);
}

TEST(ZipArchive, ReadCurrentRefusesEntriesThatDoNotVerify) {
    TestFolder dir;
    const auto data = bytes(300, 3);
    struct Case {
        const char* what;
        uint64_t declaredSize;
        uint32_t declaredCrc;
        ZipStatus expected;
    };
    const Case cases[] = {
        {"wrong CRC", data.size(), crcOf(data) ^ 0x80, ZipStatus::crcError},
        {"declares more than it holds", 400, crcOf(data), ZipStatus::crcError},
        {"declares less than it holds", 100, crcOf(data), ZipStatus::crcError},
        {"declares more than the cap", uint64_t(1) << 40, crcOf(data), ZipStatus::entryTooLarge},
    };
    for (const auto& c : cases) {
        writeForgedZip(dir.file("bad.zip"), {{"x", data, c.declaredSize, c.declaredCrc}});
        UnzipArchive unzip(dir.file("bad.zip"));
        ASSERT_TRUE(unzip.goToFirst().ok()) << c.what;
        // out starts non-empty, so the test shows that every refused read clears it.
        std::vector<uint8_t> out{1, 2, 3};
        const ZipResult read = unzip.readCurrent(out, 1 << 20);
        EXPECT_EQ(read.status, c.expected) << c.what;
        if (c.expected == ZipStatus::crcError) {
            EXPECT_EQ(read.code, UNZ_CRCERROR) << c.what;
        }
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(ZipArchive, LongEntryNamesAreCutAt255Characters) {
    TestFolder dir;
    const std::string name(300, 'n');
    writeForgedZip(dir.file("long.zip"), {honest(name, bytes(1, 0))});
    UnzipArchive unzip(dir.file("long.zip"));
    ASSERT_TRUE(unzip.goToFirst().ok());
    EXPECT_EQ(unzip.currentInfo()->name, std::string(255, 'n'));
}

TEST(ZipArchive, MissingOrDamagedArchivesDoNotOpen) {
    TestFolder dir;
    // The junk file starts with "PK" but is not an archive. A reader that did not open returns
    // failed from goToFirst and from readCurrent.
    EXPECT_FALSE(UnzipArchive(dir.file("missing.zip")).isOpen());
    dir.write("junk.zip", "PK but not really");
    UnzipArchive junk(dir.file("junk.zip"));
    EXPECT_FALSE(junk.isOpen());
    std::vector<uint8_t> out;
    EXPECT_EQ(junk.goToFirst().status, ZipStatus::failed);
    EXPECT_EQ(junk.readCurrent(out, 10).status, ZipStatus::failed);
    EXPECT_FALSE(ZipWriter(dir.file("no/such/folder.zip")).isOpen());
}

// The archive replaces its target only once it is whole: a read-only target is replaced, and a
// failed write leaves the old file as it was and no temporary file behind.
TEST(ZipArchive, WriterReplacesTheTargetOnlyWhenWhole) {
    TestFolder dir;
    const auto data = bytes(5000, 3);
    // old.zip holds plain text and is read-only, yet close() still replaces it with the new
    // archive.
    dir.write("old.zip", "old");
    ASSERT_TRUE(platform::setReadOnly(dir.file("old.zip")));
    {
        ZipWriter zip(dir.file("old.zip"));
        ASSERT_TRUE(zip.addEntry("x", data.data(), data.size(), kSomeDosTime));
        ASSERT_TRUE(zip.close().ok());
    }
    UnzipArchive replaced(dir.file("old.zip"));
    EXPECT_TRUE(replaced.isOpen());

    // Writing a file inside busy.zip makes busy.zip a folder. close() cannot put the archive
    // there, so it must fail, and the folder and the test folder must be left with no *.qvrtmp
    // file.
    dir.write("busy.zip/inside", "a folder where the archive should go");
    {
        ZipWriter zip(dir.file("busy.zip"));
        ASSERT_TRUE(zip.addEntry("x", data.data(), data.size(), kSomeDosTime));
        EXPECT_FALSE(zip.close().ok());
    }
    EXPECT_TRUE(platform::folderExists(dir.file("busy.zip")));
    EXPECT_EQ(platform::findFiles(dir.path(), "*.qvrtmp").size(), 0u);
}

// A writer left without close() (an early return part way through) was abandoned: the old
// archive must survive it.
TEST(ZipArchive, AbandonedWriterLeavesTheOldArchive) {
    TestFolder dir;
    const auto data = bytes(5000, 4);
    dir.write("save.zip", "old");
    {
        ZipWriter zip(dir.file("save.zip"));
        ASSERT_TRUE(zip.addEntry("x", data.data(), data.size(), kSomeDosTime));
    }
    EXPECT_EQ(dir.read("save.zip"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(platform::findFiles(dir.path(), "*.qvrtmp").size(), 0u);
}

// Names that are not plain ASCII are stored with the format's UTF-8 flag, so that other tools
// show them as they are. Names without the flag are read as UTF-8 when they are UTF-8 (what was
// written before the flag was set), else as code page 437.
TEST(ZipArchive, NonAsciiNamesCarryTheUtf8FlagAndBothFormsRead) {
    TestFolder dir;
    const std::string path = dir.file("names.zip");
    {
        ZipWriter zip(path);
        for (const char* name : {"Hero.smc", "Caf\xC3\xA9 Ol\xC3\xA9.smc"})
            ASSERT_TRUE(zip.addEntry(name, "x", 1, kSomeDosTime));
        ASSERT_TRUE(zip.close().ok());
    }
    std::vector<std::pair<std::string, bool>> flagged;
    // Opens the archive with minizip directly to see each entry's general-purpose flag. Bit 11 of
    // that flag is the zip format's UTF-8 name flag.
    unzFile raw = unzOpen64(path.c_str());
    for (int at = unzGoToFirstFile(raw); at == UNZ_OK; at = unzGoToNextFile(raw)) {
        unz_file_info64 info{};
        // The buffer size is passed less one, so the last byte stays zero and the name is always
        // terminated.
        char name[256] = {};
        unzGetCurrentFileInfo64(raw, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        flagged.emplace_back(name, (info.flag & (1u << 11)) != 0);
    }
    unzClose(raw);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Hero.smc", false}, {"Caf\xC3\xA9 Ol\xC3\xA9.smc", true}};
    EXPECT_EQ(flagged, expected);

    // Entries written without the flag, as older tools and versions do.
    struct Case {
        const char* stored;
        const char* read;
    };
    // The first and third stored names are not valid UTF-8, so they are read as code page 437. The
    // second is valid UTF-8 and comes back as stored.
    const Case cases[] = {
        {"Caf\x82 Ol\x82.smc", "Caf\xC3\xA9 Ol\xC3\xA9.smc"},  // code page 437
        {"Caf\xC3\xA9.smc", "Caf\xC3\xA9.smc"},                // UTF-8 without the flag
        {"\xB0\xE1\xFF.smc", "\xE2\x96\x91\xC3\x9F\xC2\xA0.smc"},
    };
    for (const Case& c : cases) {
        writeForgedZip(path, {honest(c.stored, bytes(3, 1))});
        UnzipArchive archive(path);
        ASSERT_TRUE(archive.goToFirst().ok());
        EXPECT_EQ(archive.currentInfo()->name, c.read) << c.stored;
    }
}

}  // namespace
}  // namespace qvr
