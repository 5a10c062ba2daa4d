/*
 * Checks the name rules of the library scan: which compressed files hold one image or a numbered
 * set and what the image is called, which zip members are ROMs, how split parts are named and
 * numbered, and which names count toward scan progress.
 */
#include "library/scan_names.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(ScanNames, CompressedFilesAndTheirImageNames) {
    struct Case {
        const char* name;
        CompressedKind kind;
        const char* restored;
    };
    // restored is checked only where it is non-null, since numbered sets and names that are not
    // compressed files have no single image name.
    const Case cases[] = {
        {"GAME.SMZ", CompressedKind::singleImage, "GAME.SMC"},
        {"game.jaz", CompressedKind::singleImage, "game.jap"},
        {"Game.Fiz", CompressedKind::singleImage, "Game.Fig"},
        {"a.usz", CompressedKind::singleImage, "a.usa"},
        {"a.SWZ", CompressedKind::singleImage, "a.SWC"},
        {"a.sfz", CompressedKind::singleImage, "a.sfc"},
        {"a.05z", CompressedKind::singleImage, "a.058"},
        {"a.07Z", CompressedKind::singleImage, "a.078"},
        {"GAME.1Z", CompressedKind::numberedSet, nullptr},
        {"game.1z", CompressedKind::numberedSet, nullptr},
        {"GAME.2Z", CompressedKind::none, nullptr},
        {"archive.tgz", CompressedKind::none, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compressedFileKind(c.name), c.kind) << c.name;
        if (c.restored) {
            EXPECT_EQ(restoredImageName(c.name), c.restored);
        }
    }
}

TEST(ScanNames, ZipMembers) {
    struct Case {
        const char* name;
        bool rom, numeric, extra;
    };
    // Each row gives isZipRomMember, hasNumericExtension and isExtraZipRom in that order; "GAME"
    // with no extension is no ROM yet still counts as extra.
    const Case cases[] = {
        {"GAME.SMC", true, false, true},    {"game.sfc", true, false, true},
        {"README.TXT", false, false, true}, {"GAME.1", true, true, true},
        {"GAME.2", true, true, false},      {"GAME.048", true, true, true},
        {"GAME.000", true, true, false},    {"GAME", false, false, true},
        {"GAME.", true, true, false},       {"v1.2/NOTES", false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isZipRomMember(c.name), c.rom) << c.name;
        EXPECT_EQ(hasNumericExtension(c.name), c.numeric) << c.name;
        EXPECT_EQ(isExtraZipRom(c.name), c.extra) << c.name;
    }
    // Inside a split set, other sets' first parts and whole images count as further ROMs.
    EXPECT_FALSE(isExtraZipRomInSplitSet("GAME.2", "Game.1"));
    // Part 10 of the same set matches the first part's stem whatever the case, so it is not a
    // further ROM.
    EXPECT_FALSE(isExtraZipRomInSplitSet("game.10", "GAME.1"));
    EXPECT_TRUE(isExtraZipRomInSplitSet("OTHER.1", "GAME.1"));
    EXPECT_TRUE(isExtraZipRomInSplitSet("OTHER.SMC", "GAME.1"));
    EXPECT_TRUE(isExtraZipRomInSplitSet("GAME.058", "GAME.1"));
}

TEST(ScanNames, SplitParts) {
    EXPECT_EQ(splitPartName("GAME.1", 2), "GAME.2");
    // The trailing Z of a compressed numbered set's first part is dropped.
    EXPECT_EQ(splitPartName("GAME.1Z", 1), "GAME.1");
    // Only the last dot counts: the name of the first part stays a real file name.
    EXPECT_EQ(splitPartName("Final Fantasy (v1.1).1", 3), "Final Fantasy (v1.1).3");
    EXPECT_EQ(splitPartNumber("game.12", "GAME.1"), 12);
    // A return of 0 means no part of this set: a leading zero, a non-digit, another stem or a sign
    // each rule the name out, while "game.12" matches "GAME.1" despite the case.
    EXPECT_EQ(splitPartNumber("GAME.02", "GAME.1"), 0);
    EXPECT_EQ(splitPartNumber("GAME.2A", "GAME.1"), 0);
    EXPECT_EQ(splitPartNumber("OTHER.2", "GAME.1"), 0);
    EXPECT_EQ(splitPartNumber("GAME.-1", "GAME.1"), 0);
}

TEST(ScanNames, ProgressCountsRomArchiveAndCompressedNames) {
    for (const char* name : {"a.smc", "a.ZIP", "a.1", "a.048", "b.jaz", "xz", "A.USA"})
        EXPECT_TRUE(countsTowardProgress(name)) << name;
    for (const char* name : {"a.txt", "a.2", "readme"})
        EXPECT_FALSE(countsTowardProgress(name)) << name;
}

}  // namespace
}  // namespace qvr
