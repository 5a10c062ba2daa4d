/*
 * Tests the file-system layer on a POSIX host: wildcard matching, path splitting, case-insensitive
 * lookup of names, file queries and changes, DOS date-time conversion, whole-file reading and
 * parsing of a mount table. Each test builds its files in a fresh TestFolder and checks the
 * layer's results against them. The helpers rawListing, namesOf and text turn the system's
 * directory order, entry lists and raw bytes into values the expectations can compare. Where the
 * order of entries matters, the expected order comes from readdir itself and is not fixed in the
 * test, since the system does not sort it.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/mount_table.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Lists a folder directly through opendir and readdir, without "." and "..", in the system's own
// unsorted order, so findFiles can be checked against that order.
std::vector<std::string> rawListing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Keeps only the names of the entries, in the order findFiles returned them.
std::vector<std::string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

// Turns the bytes read back from a file into a string, one char per byte, so contents compare as
// text.
std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// One row of the wildcard table: a pattern, a name and whether they should match.
struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

// Case is ignored, '*' matches any run and '?' exactly one character, so "x.sr" fails "*.sr?". A
// trailing ".*" also accepts a name with no dot, as "README" and "MARIO" show, but the part before
// it must match whole, so "marioworld.srm" fails "mario.*". "*" matches even an empty name, while
// an empty pattern matches nothing.
TEST(WildcardMatch, FollowsTheOriginalSystemsRules) {
    const WildcardCase cases[] = {
        {"*.SMC", "game.smc", true},
        {"*.smc", "GAME.SMC", true},
        {"*.smc", "game.smc.bak", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"IMAG*.*", "image01.png", true},
        {"IMAG*.*", "imag", true},
        {"IMAG*.*", "picture.png", false},
        {"mario.*", "MARIO", true},
        {"mario.*", "mario.srm", true},
        {"mario.*", "marioworld.srm", false},
        {"Zelda [!].*", "zelda [!].zip", true},  // brackets are plain characters
        {"Zelda [!].*", "zelda !.zip", false},
        {"*.sr?", "x.srm", true},
        {"*.sr?", "x.sr", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*", "", true},
        {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// joinPath adds a slash only when the folder lacks one, and an empty folder gives the bare name;
// folderOf gives "" with no slash but keeps "/" for a file at the root.
TEST(Paths, JoinSplitAndBase) {
    EXPECT_EQ(joinPath("a/b", "c.smc"), "a/b/c.smc");
    EXPECT_EQ(joinPath("a/b/", "c.smc"), "a/b/c.smc");
    EXPECT_EQ(joinPath("", "c.smc"), "c.smc");
    EXPECT_EQ(baseName("a/b/c.smc"), "c.smc");
    EXPECT_EQ(baseName("c.smc"), "c.smc");
    EXPECT_EQ(folderOf("a/b/c.smc"), "a/b");
    EXPECT_EQ(folderOf("c.smc"), "");
    EXPECT_EQ(folderOf("/c.smc"), "/");
}

// The folder holds three files and the folder sub.smc, so "*.*" finds all 4. "*.smc" finds
// one.smc, TWO.SMC (case ignored) and the folder, 3 in all. The folder reports size 0 and isFolder
// true; a missing folder gives an empty list.
TEST(FindFiles, ListsMatchesWithKindAndSizeButNeverDotEntries) {
    TestFolder dir;
    dir.write("one.smc", std::string(10, 'x'));
    dir.write("TWO.SMC", std::string(20, 'x'));
    dir.write("three.txt", "t");
    fs::create_directory(dir.file("sub.smc"));

    auto all = findFiles(dir.path(), "*.*");
    EXPECT_EQ(all.size(), 4u);
    auto smc = findFiles(dir.path(), "*.smc");
    ASSERT_EQ(smc.size(), 3u);
    for (const auto& e : smc) {
        // Expected size by name: 10 and 20 bytes were written, and the folder counts as 0.
        const uint64_t expectedSize = e.name == "one.smc" ? 10 : e.name == "TWO.SMC" ? 20 : 0;
        EXPECT_EQ(e.size, expectedSize) << e.name;
        EXPECT_EQ(e.isFolder, e.name == "sub.smc");
    }
    EXPECT_TRUE(findFiles(dir.file("missing"), "*.*").empty());
}

// Three names that differ only in case all match "game.smc". findFiles returns them in readdir
// order, and resolveName and resolvePath both pick the first in that order, so the expected file
// depends on the listing, not on any one spelling.
TEST(FindFiles, NamesDifferingInCaseComeInListingOrderAndTheFirstResolves) {
    TestFolder dir;
    dir.write("GAME.SMC", "upper");
    dir.write("game.smc", "lower");
    dir.write("Game.Smc", "mixed");
    const auto listing = rawListing(dir.path());

    EXPECT_EQ(namesOf(findFiles(dir.path(), "game.smc")), listing);
    EXPECT_EQ(resolveName(dir.path(), "gAmE.sMc"), dir.file(listing.front()));
    // resolvePath matches the last part of a full path in any case, here "GAME.smc".
    EXPECT_EQ(resolvePath(dir.file("GAME.smc")), dir.file(listing.front()));
    EXPECT_EQ(resolveName(dir.path(), "game.sm"), std::nullopt);
    // A missing folder in the path gives nothing rather than an error, and "game.sm" is not taken
    // as a prefix of "game.smc".
    EXPECT_EQ(resolvePath(dir.file("nothing/game.smc")), std::nullopt);
}

// '*' and '?' passed to resolveName do not find abc.smc, although the same patterns would match it
// in findFiles.
TEST(FindFiles, ResolveNameTakesNoWildcards) {
    TestFolder dir;
    dir.write("abc.smc", "x");
    EXPECT_EQ(resolveName(dir.path(), "*.smc"), std::nullopt);
    EXPECT_EQ(resolveName(dir.path(), "a?c.smc"), std::nullopt);
}

// Four links are planted: "loop" points at its own folder, "self" at itself, "dangling.smc" at
// nothing and "alias.smc" at a regular file. Only real.smc and the link to it are listed; names
// are sorted because listing order is readdir's. "LOOP" does not resolve, although a
// case-insensitive match for it exists in the folder.
TEST(FindFiles, SkipsLinkLoopsDanglingLinksAndLinkedFolders) {
    TestFolder dir;
    dir.write("real.smc", "data");
    fs::create_symlink(".", dir.file("loop"));
    fs::create_symlink(dir.file("self"), dir.file("self"));
    fs::create_symlink(dir.file("nowhere"), dir.file("dangling.smc"));
    fs::create_symlink(dir.file("real.smc"), dir.file("alias.smc"));

    auto names = namesOf(findFiles(dir.path(), "*"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alias.smc", "real.smc"}));
    EXPECT_EQ(resolveName(dir.path(), "LOOP"), std::nullopt);
}

// fileExists and folderExists each accept only their own kind. fileExists takes the name exactly,
// so "F.BIN" is false. A modified time set to 1000000000 seconds reads back unchanged.
TEST(FileQueries, ExistenceSizeAndTimes) {
    TestFolder dir;
    const auto file = dir.write("f.bin", std::string(7, 'x'));
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(folderExists(file));
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.file("F.BIN")));  // exact names: lookups go through resolveName
    EXPECT_EQ(fileSize(file), 7u);
    EXPECT_EQ(fileSize(dir.file("missing")), std::nullopt);

    ASSERT_TRUE(setFileModified(file, 1000000000));
    EXPECT_EQ(fileModified(file), 1000000000);
    EXPECT_EQ(fileModified(dir.file("missing")), std::nullopt);
}

// moveFile refuses a target that already exists and leaves both files as they were. A move to a
// free name removes the source, and a missing source fails.
TEST(MoveFile, RefusesAnExistingTargetAndChangesNothing) {
    TestFolder dir;
    const auto from = dir.write("from.srm", "new");
    const auto to = dir.write("to.srm", "old");
    EXPECT_FALSE(moveFile(from, to));
    EXPECT_EQ(text(dir.read("from.srm")), "new");
    EXPECT_EQ(text(dir.read("to.srm")), "old");

    EXPECT_TRUE(moveFile(from, dir.file("fresh.srm")));
    EXPECT_FALSE(fileExists(from));
    EXPECT_EQ(text(dir.read("fresh.srm")), "new");
    EXPECT_FALSE(moveFile(dir.file("missing"), dir.file("other")));
}

// The third argument allows overwriting. The closing count of 3 is from.bin, to.bin and new.bin,
// so no other file stays behind.
TEST(CopyFile, OverwritesOnlyWhenAsked) {
    TestFolder dir;
    const auto from = dir.write("from.bin", "source");
    const auto to = dir.write("to.bin", "target");
    EXPECT_FALSE(copyFile(from, to, false));
    EXPECT_EQ(text(dir.read("to.bin")), "target");
    EXPECT_TRUE(copyFile(from, to, true));
    EXPECT_EQ(text(dir.read("to.bin")), "source");
    EXPECT_TRUE(copyFile(from, dir.file("new.bin"), false));
    EXPECT_EQ(text(dir.read("new.bin")), "source");
    EXPECT_FALSE(copyFile(dir.file("missing"), dir.file("x"), true));
    EXPECT_EQ(rawListing(dir.path()).size(), 3u);  // no temporary file left behind
}

// setNormalAttributes clears the read-only mark set by setReadOnly, and it fails on a missing
// file.
TEST(Attributes, ReadOnlyIsSetAndCleared) {
    TestFolder dir;
    const auto file = dir.write("save.srm", "x");
    EXPECT_FALSE(isReadOnly(file));
    ASSERT_TRUE(setReadOnly(file));
    EXPECT_TRUE(isReadOnly(file));
    EXPECT_TRUE(setNormalAttributes(file));
    EXPECT_FALSE(isReadOnly(file));
    EXPECT_FALSE(setNormalAttributes(dir.file("missing")));
}

// createFolder succeeds again on an existing folder but fails where a file stands, and
// removeFolder fails while the folder still holds a file. currentFolder must equal the canonical
// form of the folder set, with links resolved. The old folder is restored before a missing one is
// tried.
TEST(Folders, CreateRemoveAndCurrent) {
    TestFolder dir;
    const auto sub = dir.file("sub");
    EXPECT_TRUE(createFolder(sub));
    EXPECT_TRUE(createFolder(sub));
    EXPECT_FALSE(createFolder(dir.write("file", "x")));
    dir.write("sub/inside", "x");
    EXPECT_FALSE(removeFolder(sub));
    EXPECT_TRUE(deleteFile(dir.file("sub/inside")));
    EXPECT_TRUE(removeFolder(sub));

    const std::string before = currentFolder();
    ASSERT_TRUE(setCurrentFolder(dir.path()));
    EXPECT_EQ(fs::path(currentFolder()), fs::canonical(dir.path()));
    EXPECT_TRUE(setCurrentFolder(before));
    EXPECT_FALSE(setCurrentFolder(dir.file("missing")));
}

// Builds a time_t from local calendar fields with mktime: tm_year counts from 1900, tm_mon from 0,
// and tm_isdst -1 lets mktime decide whether daylight saving applies.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

// FAT packing: the high 16 bits hold (year-1980)<<9 | month<<5 | day, and the low 16 bits hold
// hour<<11 | minute<<5 | seconds/2. Here 2004 gives 24 and 58 seconds give 29. The round trip
// returns the same local time.
TEST(DosDateTime, FatLayoutInLocalTime) {
    const uint32_t dos = toDosDateTime(localTime(2004, 7, 15, 13, 45, 58));
    EXPECT_EQ(dos >> 16, (24u << 9) | (7u << 5) | 15u);
    EXPECT_EQ(dos & 0xFFFF, (13u << 11) | (45u << 5) | 29u);
    EXPECT_EQ(fromDosDateTime(dos), localTime(2004, 7, 15, 13, 45, 58));
    // Odd seconds fall to the even second below.
    EXPECT_EQ(toDosDateTime(localTime(2004, 7, 15, 13, 45, 59)), dos);
    // 23:59:59 comes back as 23:59:58, the odd second lost in packing.
    EXPECT_EQ(fromDosDateTime(toDosDateTime(localTime(1999, 12, 31, 23, 59, 59))),
              localTime(1999, 12, 31, 23, 59, 58));
}

// The seconds field counts two-second steps, so +1 s changes nothing and +2 s adds exactly 1.
// Because the date sits in the high bits, the next day's midnight compares greater than the last
// step of the day before.
TEST(DosDateTime, GrowsInTwoSecondSteps) {
    const std::time_t base = localTime(2010, 3, 1, 10, 0, 0);
    EXPECT_EQ(toDosDateTime(base + 1), toDosDateTime(base));
    EXPECT_EQ(toDosDateTime(base + 2), toDosDateTime(base) + 1);
    EXPECT_GT(toDosDateTime(base + 60), toDosDateTime(base + 58));
    EXPECT_GT(toDosDateTime(localTime(2010, 3, 2, 0, 0, 0)),
              toDosDateTime(localTime(2010, 3, 1, 23, 59, 58)));
}

// 1975 lies before the FAT epoch and becomes the smallest value: year 0, month 1, day 1 and time
// 0. This reads back as midnight on 1 January 1980.
TEST(DosDateTime, TimesOutsideTheFatRangeTakeTheNearestEnd) {
    EXPECT_EQ(toDosDateTime(localTime(1975, 6, 1, 12, 0, 0)), (1u << 5 | 1u) << 16);
    EXPECT_EQ(fromDosDateTime((1u << 5 | 1u) << 16), localTime(1980, 1, 1, 0, 0, 0));
}

// The second argument caps the byte count. A 100-byte file reads with a cap of 100, but a cap of
// 99 gives nothing rather than a cut copy. Folders give nothing. Under POSIX, opening a FIFO with
// no writer for reading blocks, so the last line also checks that readWholeFile returns.
TEST(ReadWholeFile, ReadsUpToTheCap) {
    TestFolder dir;
    const auto file = dir.write("data", std::string(100, 'x'));
    ASSERT_TRUE(readWholeFile(file, 100));
    EXPECT_EQ(readWholeFile(file, 100)->size(), 100u);
    EXPECT_EQ(readWholeFile(file, 99), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.file("missing")), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(dir.file("pipe")), std::nullopt);  // and does not hang
}

// Files under /proc report size 0 to stat yet have contents, so the reader must go on to end of
// file rather than trust the size.
TEST(ReadWholeFile, ReadsFilesThatDeclareNoSize) {
    auto mounts = readWholeFile("/proc/self/mounts", 1 << 24);
    ASSERT_TRUE(mounts);
    EXPECT_FALSE(mounts->empty());
}

// A writable temporary folder is not a CD-ROM drive, and neither is a path that does not exist
// yet.
TEST(CdRomDrive, AWritableTemporaryFolderIsNone) {
    TestFolder dir;
    EXPECT_FALSE(isCdRomDrive(dir.path()));
    EXPECT_FALSE(isCdRomDrive(dir.file("not/yet/there")));
}

// findMount reads text in /proc/mounts layout: device, mount point, type and options. It takes the
// longest mount point that covers whole path components, so "/media/cdx" falls to "/" and not to
// "/media/cd". When two lines give the same mount point, the later one wins. readOnly comes from
// the "ro" option, and the "garbage" line is passed over.
TEST(MountTable, FindsTheLongestWholeComponentMount) {
    const std::string mounts =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro,nosuid 0 0\n"
        "/dev/sdb1 /media/cdrom\\040two ext4 rw 0 0\n"
        "/dev/sdc1 /mnt/backup ext4 rw,noatime 0 0\n"
        "/dev/sdd1 /mnt/backup vfat ro 0 0\n"
        "garbage\n";
    auto m = findMount(mounts, "/media/cd/games/a.smc");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fsType, "iso9660");
    EXPECT_TRUE(m->readOnly);

    // In the table, "\040" is the octal escape for a space, decoded to give "/media/cdrom two".
    m = findMount(mounts, "/media/cdrom two/x");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mountPoint, "/media/cdrom two");
    EXPECT_FALSE(m->readOnly);

    m = findMount(mounts, "/media/cdx");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mountPoint, "/");

    m = findMount(mounts, "/mnt/backup");  // the later mount lies on top
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fsType, "vfat");
    EXPECT_TRUE(m->readOnly);

    // An empty table has no root line, so no mount is found.
    EXPECT_EQ(findMount("", "/x"), std::nullopt);
}

}  // namespace
}  // namespace qvr::platform
