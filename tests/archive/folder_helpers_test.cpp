/*
 * Tests for ExtractArchive, emptyFolder and fileDosTime. ExtractArchiveTest gives each test a
 * fresh TestFolder holding the archive path save.zip and an empty target folder out; tests build
 * an archive with writeZip or with the forged-entry helpers, run ExtractArchive, then compare the
 * sorted listing of the target and the bytes of each file. Tests that inject write faults with
 * platform::setAtomicWriteFaultsForTesting clear them with an empty set right after the call,
 * before any expectation, so later tests run without faults. The EmptyFolder and FileDosTime tests
 * make their own TestFolder.
 */
#include "archive/folder_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "archive/zip_archive.h"
#include "archive/zip_fixtures.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::crcOf;
using test::ForgedEntry;
using test::honest;
using test::kSomeDosTime;
using test::TestFolder;
using test::writeForgedZip;

// One entry to put in an archive: its name inside the archive and its bytes.
struct NamedData {
    std::string name;
    std::vector<uint8_t> data;
};

// Every entry gets the same dosTime, kSomeDosTime unless given, which the time-stamp and keepNewer
// tests compare file times against.
void writeZip(const std::string& path, const std::vector<NamedData>& entries,
              uint32_t dosTime = kSomeDosTime) {
    ZipWriter zip(path);
    for (const auto& e : entries)
        ASSERT_TRUE(zip.addEntry(e.name, e.data.data(), e.data.size(), dosTime));
    ASSERT_TRUE(zip.close().ok());
}

// Names directly inside the folder, not recursive and sorted, so comparisons do not depend on
// directory order; a link is listed under its own name.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ExtractArchiveTest : public ::testing::Test {
protected:
    // The archive sits beside out in the test folder, which is what
    // EntryNamesNeverReachOutsideTheTarget expects when it lists that folder.
    ExtractArchiveTest() : archive(dir.file("save.zip")), target(dir.file("out")) {
        fs::create_directory(target);
    }
    // Reads a file by its name relative to the target folder.
    std::vector<uint8_t> extracted(const std::string& name) const {
        return dir.read("out/" + name);
    }

    TestFolder dir;
    std::string archive;
    std::string target;
};

TEST_F(ExtractArchiveTest, WritesEveryEntrySmallAndLarge) {
    // b is 3 << 20 = 3145728 bytes, far larger than a and c, so one archive mixes small and large
    // entries.
    const auto a = bytes(100, 1), b = bytes(3 << 20, 2), c = bytes(10, 3);
    writeZip(archive, {{"A.srm", a}, {"B.srm", b}, {"C.srm", c}});
    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::complete);
    EXPECT_EQ(listing(target), (std::vector<std::string>{"A.srm", "B.srm", "C.srm"}));
    EXPECT_EQ(extracted("A.srm"), a);
    EXPECT_EQ(extracted("B.srm"), b);
    EXPECT_EQ(extracted("C.srm"), c);
}

TEST_F(ExtractArchiveTest, FilesCarryTheEntrysTimeStamp) {
    writeZip(archive, {{"game.srm", bytes(5, 0)}});
    ExtractArchive(archive, target);
    struct stat st {};
    ASSERT_EQ(stat(dir.file("out/game.srm").c_str(), &st), 0);
    // The entry's DOS time converted to a time_t; both the modification and access times must
    // equal it, and fileDosTime must give back the same DOS value.
    const std::time_t expected = platform::fromDosDateTime(kSomeDosTime);
    EXPECT_EQ(st.st_mtime, expected);
    EXPECT_EQ(st.st_atime, expected);
    EXPECT_EQ(fileDosTime(dir.file("out/game.srm")), kSomeDosTime);
}

TEST_F(ExtractArchiveTest, AnEntryFailingItsCrcEndsTheExtractionAndReplacesNothing) {
    const auto good = bytes(100, 1), bad = bytes(200, 2);
    // An existing file under the name of the bad entry, to show that a failed entry does not
    // replace it.
    dir.write("out/second.srm", "the good old save");
    // The middle entry states its true size, but its CRC has the lowest bit flipped.
    writeForgedZip(archive, {honest("first.srm", good),
                             {"second.srm", bad, bad.size(), crcOf(bad) ^ 1},
                             honest("third.srm", bytes(10, 3))});
    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::incomplete);
    // third.srm is never written, so the extraction stopped at the bad entry, and second.srm keeps
    // its old bytes.
    EXPECT_EQ(listing(target), (std::vector<std::string>{"first.srm", "second.srm"}));
    EXPECT_EQ(extracted("first.srm"), good);
    const auto kept = extracted("second.srm");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the good old save");
}

// Sizes are claimed by the archive and not trusted: each bad entry ends the extraction there.
TEST_F(ExtractArchiveTest, EntriesLyingAboutTheirSizeOrTooLargeEndTheExtraction) {
    const auto data = bytes(100, 5);
    // cap is passed to ExtractArchive as the largest entry size allowed.
    struct Case {
        const char* what;
        ForgedEntry entry;
        uint64_t cap;
    };
    // The data holds 100 bytes: claims of 5000, 10 and 3 << 30 = 3221225472 bytes are false, and
    // the honest 2000-byte entry is over a cap of 1000.
    const Case cases[] = {
        {"declares more than it holds", {"bad.srm", data, 5000, crcOf(data)}, kNoEntrySizeLimit},
        {"declares less than it holds", {"bad.srm", data, 10, crcOf(data)}, kNoEntrySizeLimit},
        {"declares 3 GiB", {"bad.srm", data, uint64_t(3) << 30, crcOf(data)}, kNoEntrySizeLimit},
        {"holds more than the cap", honest("bad.srm", bytes(2000, 6)), 1000},
    };
    for (const auto& c : cases) {
        // A fresh output folder for each case, so a file made in one case cannot appear in the
        // next case's listing.
        TestFolder out;
        writeForgedZip(archive, {honest("before.srm", bytes(10, 1)), c.entry,
                                 honest("after.srm", bytes(10, 2))});
        EXPECT_EQ(ExtractArchive(archive, out.path(), c.cap), ExtractResult::incomplete) << c.what;
        // Only before.srm: the bad entry leaves no file and after.srm is never reached.
        EXPECT_EQ(listing(out.path()), std::vector<std::string>{"before.srm"}) << c.what;
    }
}

TEST_F(ExtractArchiveTest, EntryNamesNeverReachOutsideTheTarget) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"../evil.txt", "evil.txt"},
        {"/abs/x", "x"},
        {"dir/sub/name.srm", "name.srm"},
        {"C:\\x\\y.srm", "y.srm"},
        {"D:drive.srm", "drive.srm"},
        {"..\\..\\back.srm", "back.srm"},
        {"..", ""},
        {"", ""},
        {"folder/", ""},
        {"a/...", ""},
    };
    std::vector<NamedData> entries;
    std::vector<std::string> expected;
    for (const auto& [entryName, fileName] : names) {
        entries.push_back({entryName, bytes(3, 9)});
        if (!fileName.empty()) expected.push_back(fileName);
    }
    std::sort(expected.begin(), expected.end());
    writeZip(archive, entries);
    ExtractArchive(archive, target);
    EXPECT_EQ(listing(target), expected);
    // The test folder still holds only out and save.zip, so no ".." or absolute name wrote outside
    // the target.
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"out", "save.zip"}));
}

TEST_F(ExtractArchiveTest, ReplacesExistingFilesEvenReadOnlyOrInAnotherCase) {
    const auto fresh = bytes(50, 4);
    const auto readOnly = dir.write("out/locked.srm", "old");
    // A read-only file must still be replaced.
    platform::setReadOnly(readOnly);
    dir.write("out/GAME.SRM", "old");
    writeZip(archive, {{"locked.srm", fresh}, {"game.srm", fresh}});
    ExtractArchive(archive, target);
    // The existing GAME.SRM takes the bytes of the entry game.srm and keeps its own spelling; no
    // second file is made.
    EXPECT_EQ(listing(target), (std::vector<std::string>{"GAME.SRM", "locked.srm"}));
    EXPECT_EQ(extracted("locked.srm"), fresh);
    EXPECT_EQ(extracted("GAME.SRM"), fresh);
}

// The folder is listed once for the whole archive: the files its earlier entries made count as
// much as the files that were there, whatever the case of their names.
TEST_F(ExtractArchiveTest, NamesInAnotherCaseMeetOneFileInALargeFolder) {
    // 2000 unrelated files make the target large.
    for (int i = 1; i <= 2000; ++i) dir.write("out/Other " + std::to_string(i) + ".srm", "o");
    dir.write("out/hero.ZST", "old");
    const auto first = bytes(40, 1), second = bytes(60, 2), state = bytes(30, 3);
    // Hero.srm and HERO.SRM name one file, so the later entry wins; Hero.zst lands on the existing
    // hero.ZST.
    writeZip(archive, {{"Hero.srm", first}, {"HERO.SRM", second}, {"Hero.zst", state}});
    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::complete);
    // 2000 others, plus hero.ZST, plus Hero.srm: 2002 files.
    EXPECT_EQ(listing(target).size(), 2002u);
    EXPECT_EQ(extracted("Hero.srm"), second);
    EXPECT_EQ(extracted("hero.ZST"), state);
    EXPECT_FALSE(fs::exists(target + "/HERO.SRM"));
    EXPECT_FALSE(fs::exists(target + "/Hero.zst"));
}

TEST_F(ExtractArchiveTest, AnEntryThatCannotBeWrittenIsSkipped) {
    dir.write("out/blocked/inside", "x");  // a non-empty folder in the way
    const auto later = bytes(20, 7);
    // BLOCKED meets the non-empty folder blocked, so it cannot be written; unlike a failed CRC,
    // the extraction goes on to later.srm and reports incomplete.
    writeZip(archive, {{"BLOCKED", bytes(10, 1)}, {"later.srm", later}});
    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::incomplete);
    EXPECT_EQ(listing(target), (std::vector<std::string>{"blocked", "later.srm"}));
    EXPECT_EQ(extracted("later.srm"), later);
}

// A missing file, a file that is not a zip and an archive with no entries all give noArchive.
TEST_F(ExtractArchiveTest, MissingDamagedOrEmptyArchivesExtractNothing) {
    EXPECT_EQ(ExtractArchive(dir.file("missing.zip"), target), ExtractResult::noArchive);
    dir.write("junk.zip", "this is not a zip archive");
    EXPECT_EQ(ExtractArchive(dir.file("junk.zip"), target), ExtractResult::noArchive);
    writeZip(archive, {});
    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::noArchive);
    EXPECT_TRUE(listing(target).empty());
}

// A file that is newer than the archive's entry (left loose by a packing that failed) stays;
// an older one is replaced.
TEST_F(ExtractArchiveTest, KeepNewerLeavesFilesNewerThanTheirEntry) {
    const auto entry = bytes(30, 1);
    dir.write("out/newer.srm", "newer");
    const std::string older = dir.write("out/older.srm", "older");
    // older.srm is dated one hour (3600 s) before the entry's time, so keepNewer replaces it.
    platform::setFileModified(older, platform::fromDosDateTime(kSomeDosTime) - 3600);
    writeZip(archive, {{"newer.srm", entry}, {"older.srm", entry}});
    // Only older.srm is replaced; newer.srm keeps its bytes and the result is still complete.
    EXPECT_EQ(ExtractArchive(archive, target, kNoEntrySizeLimit, ExistingFile::keepNewer),
              ExtractResult::complete);
    const auto kept = extracted("newer.srm");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "newer");
    EXPECT_EQ(extracted("older.srm"), entry);
}

// A folder that takes no more stops the extraction at the entry it refused, names the cause and
// lists the files made so far, so that the caller can take them back: the archive is not
// damaged. Nothing half written is left.
TEST_F(ExtractArchiveTest, AWriteTheFolderRefusesStopsTheExtractionWithItsCause) {
    const auto a = bytes(100, 1);
    dir.write("out/B.srm", "the user's older file");
    // A (100 bytes) fits within the 1 MiB fault allowance, but B (3 << 20 bytes) cannot, so the
    // failure falls on B and C is never reached.
    writeZip(archive, {{"A.srm", a}, {"B.srm", bytes(3 << 20, 2)}, {"C.srm", bytes(10, 3)}});
    // Each errno value must come back unchanged in report.writeError.
    for (const int cause : {ENOSPC, EDQUOT, EFBIG, EACCES, EROFS}) {
        // A.srm is removed so that each round makes it anew and report.created lists it.
        fs::remove(dir.file("out/A.srm"));
        // Each file may take 1 << 20 = 1048576 bytes, after which the write fails with cause.
        platform::setAtomicWriteFaultsForTesting({.bytesPerFile = 1 << 20, .failureError = cause});
        ExtractReport report;
        const ExtractResult result =
            ExtractArchive(archive, target, kNoEntrySizeLimit, ExistingFile::replace, &report);
        platform::setAtomicWriteFaultsForTesting({});
        EXPECT_EQ(result, ExtractResult::writeFailed) << cause;
        EXPECT_EQ(report.writeError, cause);
        EXPECT_EQ(report.failedEntry, "B.srm");
        // report.created holds full paths, only of files this run made.
        EXPECT_EQ(report.created, std::vector<std::string>{dir.file("out/A.srm")});
        // No temporary file is left, and B.srm still holds the user's bytes.
        EXPECT_EQ(listing(target), (std::vector<std::string>{"A.srm", "B.srm"}));
        const auto kept = extracted("B.srm");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's older file");
    }
}

// A file unpacked from a private archive is private too; a link in the way is replaced itself.
TEST_F(ExtractArchiveTest, FilesAreNoMoreReadableThanTheArchiveAndLinksAreNotFollowed) {
    const auto victim = dir.write("victim.srm", "someone else's file");
    // out/Linked.srm is a link to a file outside the target.
    fs::create_symlink(victim, dir.file("out/Linked.srm"));
    dir.write("out/Old.srm", "old");
    // Old.srm starts readable by group and others (0644).
    fs::permissions(dir.file("out/Old.srm"), fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read | fs::perms::others_read);
    writeZip(archive,
             {{"New.srm", bytes(10, 1)}, {"Old.srm", bytes(10, 2)}, {"Linked.srm", bytes(10, 3)}});
    // The archive is made readable and writable by its owner only (0600).
    fs::permissions(archive, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(ExtractArchive(archive, target), ExtractResult::complete);

    // symlink_status looks at the entry itself, so a link left in place would fail here; each
    // file, the replaced Old.srm too, must carry the archive's 0600.
    for (const char* name : {"New.srm", "Old.srm", "Linked.srm"})
        EXPECT_EQ(fs::symlink_status(dir.file(std::string("out/") + name)).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    EXPECT_EQ(extracted("Linked.srm"), bytes(10, 3));
    // Writing Linked.srm did not write through the link.
    const auto kept = dir.read("victim.srm");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone else's file");
}

// The second argument decides whether the emptied folder itself is removed; files go, even
// read-only ones and links, while subfolders and their contents stay.
TEST(EmptyFolder, DeletesFilesReadOnlyTooButNeverSubfolders) {
    TestFolder dir;
    const std::string folder = dir.file("work");
    dir.write("work/a.png", "a");
    dir.write("work/noext", "b");
    platform::setReadOnly(dir.write("work/locked.txt", "c"));
    dir.write("work/sub/kept.txt", "d");
    const auto outside = dir.write("outside.txt", "e");
    platform::setReadOnly(outside);
    fs::create_symlink(outside, folder + "/link.txt");

    // work still holds sub afterwards, so it cannot be removed even with true.
    emptyFolder(folder, true);
    EXPECT_EQ(listing(folder), std::vector<std::string>{"sub"});
    EXPECT_EQ(listing(folder + "/sub"), std::vector<std::string>{"kept.txt"});
    EXPECT_TRUE(platform::isReadOnly(outside));  // only the link went

    // With sub gone, false leaves an empty folder and true removes it.
    fs::remove_all(folder + "/sub");
    dir.write("work/again", "e");
    emptyFolder(folder, false);
    EXPECT_TRUE(platform::folderExists(folder));
    EXPECT_TRUE(listing(folder).empty());
    emptyFolder(folder, true);
    EXPECT_FALSE(platform::folderExists(folder));
    emptyFolder(folder, true);  // a missing folder: nothing happens
}

// A link under a work folder's name must never make QVR empty or remove what it points to,
// and a link to a folder inside one is deleted itself, never entered.
TEST(EmptyFolder, NeverFollowsALink) {
    TestFolder dir;
    dir.write("precious/keep.txt", "mine");
    dir.write("precious/inner/deep.txt", "mine too");
    fs::create_directory_symlink(dir.file("precious"), dir.file("linked"));
    // With and without a trailing slash the path names the link; neither the link nor the folder
    // it points to may change.
    for (const char* name : {"linked", "linked/"}) {
        emptyFolder(dir.file(name), true);
        EXPECT_EQ(listing(dir.file("precious")), (std::vector<std::string>{"inner", "keep.txt"}));
        EXPECT_TRUE(fs::is_symlink(dir.file("linked")));
    }

    dir.write("work/file", "x");
    // A link to a folder inside work is deleted like a file, so work can go while precious keeps
    // every file.
    fs::create_directory_symlink(dir.file("precious"), dir.file("work/folder-link"));
    emptyFolder(dir.file("work"), true);
    EXPECT_FALSE(fs::exists(dir.file("work")));
    EXPECT_EQ(listing(dir.file("precious")), (std::vector<std::string>{"inner", "keep.txt"}));
    EXPECT_EQ(listing(dir.file("precious/inner")), std::vector<std::string>{"deep.txt"});
}

// fileDosTime gives nullopt for a missing file or folder, matches names in another case and with
// wildcards, and DOS times count seconds in steps of two: t + 1 gives the same value, t + 2 adds
// one to the packed value.
TEST(FileDosTime, FirstMatchCaseAndWildcardsAndTwoSecondSteps) {
    TestFolder dir;
    const auto file = dir.write("game.zst", "state");
    EXPECT_EQ(fileDosTime(dir.file("missing.zst")), std::nullopt);
    EXPECT_EQ(fileDosTime(dir.file("gone/game.zst")), std::nullopt);

    const std::time_t t = platform::fromDosDateTime(kSomeDosTime);
    ASSERT_TRUE(platform::setFileModified(file, t));
    EXPECT_EQ(fileDosTime(file), kSomeDosTime);
    EXPECT_EQ(fileDosTime(dir.file("GAME.ZST")), kSomeDosTime);
    EXPECT_EQ(fileDosTime(dir.file("game.z*")), kSomeDosTime);

    ASSERT_TRUE(platform::setFileModified(file, t + 1));
    EXPECT_EQ(fileDosTime(file), kSomeDosTime);
    ASSERT_TRUE(platform::setFileModified(file, t + 2));
    EXPECT_EQ(fileDosTime(file), kSomeDosTime + 1);
    ASSERT_TRUE(platform::setFileModified(file, t + 3600));
    // An hour later changes a higher field, giving a value above kSomeDosTime + 1.
    EXPECT_GT(*fileDosTime(file), kSomeDosTime + 1);
}

}  // namespace
}  // namespace qvr
