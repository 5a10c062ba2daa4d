/*
 * Checks the skin work folder: skinWorkFolder names a qvrskintmp folder inside a given folder, and
 * refillSkinWorkFolder empties it and then extracts from a zip only the files a skin uses. Every
 * entry name is cut to its last component, and extraction stops at a cap for one entry and a cap
 * for the total. It refuses a symbolic link in the folder's place, reports notCreated when a plain
 * file sits there, and leaves the folder empty when a package cannot be read.
 */
#include "skin/skin_work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "archive/folder_helpers.h"
#include "archive/zip_fixtures.h"
#include "skin/skin_pictures.h"
#include "support/skin_builder.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::SkinBuilder;
using test::TestFolder;

// Every file below `root`, relative to it.
std::set<std::string> filesBelow(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// Each entry tries a different way out: parent steps, an absolute path, backslash separators, a
// drive letter, a step out of a subfolder, a bare "..", and a folder entry. An entry one byte over
// kMaxSkinEntrySize sits just before the last, ordinary one.
TEST(SkinWorkFolder, AHostilePackageWritesNothingOutsideTheWorkFolder) {
    TestFolder root;
    root.write("main.png", std::string("keep"));
    root.write("save/keep.sav", std::string("save"));
    // The work folder lies inside save, so an entry escaping one or two levels would land in save
    // or root, where the expected set below would show it.
    const std::string work = skinWorkFolder(root.file("save"));
    const std::string absolute = root.file("logo.png");
    fs::create_directory(root.file("skins"));
    test::writeForgedZip(
        root.file("skins/hostile.zip"),
        {test::honest("../main.png", {'1'}), test::honest("../../nosnap.png", {'2'}),
         test::honest(absolute, {'3'}), test::honest("..\\scan_up.png", {'4'}),
         test::honest("C:\\scan_down.png", {'5'}), test::honest("sub/../../SKIN.DAT", {'6'}),
         test::honest("..", {'7'}), test::honest("sub/", {}),
         test::honest("flip_up.bmp", std::vector<uint8_t>(kMaxSkinEntrySize + 1, 0)),
         test::honest("flip_down.png", {'8'})});
    // The first entry declares a size of 1 << 33 bytes while holding a single byte.
    test::writeForgedZip(root.file("skins/liar.zip"), {{"main.png", {'x'}, uint64_t(1) << 33, 0},
                                                       test::honest("logo.png", {'9'})});

    // Traced: entries up to flip_up.bmp land flattened ("sub/../../SKIN.DAT" as SKIN.DAT,
    // "..\scan_up.png" as scan_up.png), while ".." and "sub/" give no file. Neither flip_up.bmp
    // nor flip_down.png after it is written, and the result is unreadable.
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("skins/hostile.zip")),
              SkinWorkFolderResult::unreadable);
    // Each name is cut to its last component; the oversized entry ends the extraction.
    EXPECT_EQ(
        filesBelow(root.path()),
        (std::set<std::string>{"main.png", "save/keep.sav", "skins/hostile.zip", "skins/liar.zip",
                               "save/qvrskintmp/main.png", "save/qvrskintmp/nosnap.png",
                               "save/qvrskintmp/logo.png", "save/qvrskintmp/scan_up.png",
                               "save/qvrskintmp/scan_down.png", "save/qvrskintmp/SKIN.DAT"}));
    EXPECT_EQ(root.read("main.png"), std::vector<uint8_t>({'k', 'e', 'e', 'p'}));

    // A package that lies about a huge entry is stopped there too, and the old files are gone.
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("skins/liar.zip")),
              SkinWorkFolderResult::unreadable);
    // Refilling empties the folder before extracting, and the liar stops at its first entry, so
    // none of the six files from the hostile package remain.
    EXPECT_TRUE(fs::is_empty(work));
}

// Names are matched without regard to case against what a skin uses: SKIN.DAT, COLOURS.DAT, and
// picture names with an extension or none. Extra suffixes and near names such as main_old or scan
// are left out.
TEST(SkinWorkFolder, OnlyTheFilesASkinUsesAreExtracted) {
    TestFolder root;
    const std::string work = skinWorkFolder(root.path());
    struct Case {
        const char* name;
        bool extracted;
    };
    const Case cases[] = {
        {"skin.dat", true},        {"COLOURS.DAT", true},   {"Main.BMP", true},
        {"logo.pcx", true},        {"NOSNAP.JPG", true},    {"rom_report_down.png", true},
        {"zcfg_gen_up.gif", true}, {"flip_up", true},       {"readme.txt", false},
        {"main_old.png", false},   {"scan.png", false},     {"colours.dat.bak", false},
        {"movie.avi", false},      {"skin.dat.txt", false},
    };
    SkinBuilder builder;
    std::set<std::string> expected;
    for (const Case& c : cases) {
        builder.file(c.name, {'x'});
        if (c.extracted) expected.insert(c.name);
    }
    builder.writeTo(root.file("skin.zip"));
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("skin.zip")), SkinWorkFolderResult::filled);
    EXPECT_EQ(filesBelow(work), expected);
}

TEST(SkinWorkFolder, APackageLargerThanASkinStopsAtTheTotalCap) {
    TestFolder root;
    const std::string work = skinWorkFolder(root.path());
    // Each picture is within the cap for one entry; together they are not. Files the skin does not
    // use cost nothing, however many.
    SkinBuilder junk;
    junk.skinDat("SKINNAME \"Big\"");
    for (int i = 0; i < 20; ++i)
        junk.file("junk" + std::to_string(i) + ".bmp", std::vector<uint8_t>(1 << 20, 0));
    junk.writeTo(root.file("junk.zip"));
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("junk.zip")), SkinWorkFolderResult::filled);
    // Only SKIN.DAT is written, although the package holds twenty 1 MiB .bmp files.
    EXPECT_EQ(filesBelow(work), (std::set<std::string>{"SKIN.DAT"}));

    SkinBuilder big;
    big.skinDat("SKINNAME \"Big\"");
    // One 1 MiB picture for each skin picture name, so the running total passes kMaxSkinTotalSize
    // partway through the package.
    for (const char* picture : kSkinPictureNames)
        big.file(std::string(picture) + ".bmp", std::vector<uint8_t>(1 << 20, 0));
    big.writeTo(root.file("big.zip"));
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("big.zip")), SkinWorkFolderResult::unreadable);
    uint64_t written = 0;
    for (const auto& entry : fs::directory_iterator(work)) written += entry.file_size();
    // What was written stays within the cap but above half of it, so extraction went on until the
    // cap stopped it rather than quitting at the first picture.
    EXPECT_LE(written, kMaxSkinTotalSize);
    EXPECT_GT(written, kMaxSkinTotalSize / 2);
}

TEST(SkinWorkFolder, IsRefilledFromEmptyAndCreatedWhenMissing) {
    TestFolder root;
    const std::string work = skinWorkFolder(root.path());
    SkinBuilder().skinDat("SKINNAME \"One\"").file("main.png", {'1'}).writeTo(root.file("one.zip"));
    SkinBuilder().skinDat("SKINNAME \"Two\"").writeTo(root.file("two.zip"));

    ASSERT_EQ(refillSkinWorkFolder(work, root.file("one.zip")), SkinWorkFolderResult::filled);
    // After the second refill, one.zip's main.png is gone, because the folder is emptied before
    // each extraction.
    EXPECT_EQ(filesBelow(work), (std::set<std::string>{"SKIN.DAT", "main.png"}));
    ASSERT_EQ(refillSkinWorkFolder(work, root.file("two.zip")), SkinWorkFolderResult::filled);
    EXPECT_EQ(filesBelow(work), (std::set<std::string>{"SKIN.DAT"}));
    // A package that cannot be read leaves the folder empty.
    ASSERT_EQ(refillSkinWorkFolder(work, root.file("missing.zip")),
              SkinWorkFolderResult::unreadable);
    EXPECT_TRUE(fs::is_empty(work));

    emptyFolder(work, true);
    EXPECT_FALSE(fs::exists(work));
}

TEST(SkinWorkFolder, ALinkInItsPlaceIsNeverFollowed) {
    TestFolder root;
    root.write("elsewhere/precious.txt", std::string("mine"));
    fs::create_directory(root.file("save"));
    const std::string work = skinWorkFolder(root.file("save"));
    // The work folder's place holds a link to a folder with a file that must survive.
    fs::create_directory_symlink(root.file("elsewhere"), work);
    SkinBuilder().skinDat("SKINNAME \"One\"").writeTo(root.file("one.zip"));

    EXPECT_EQ(refillSkinWorkFolder(work, root.file("one.zip")), SkinWorkFolderResult::refusedLink);
    // Emptying through the link deletes nothing on either side: the target's file and the link
    // itself both stay.
    emptyFolder(work, true);
    EXPECT_EQ(filesBelow(root.file("elsewhere")), (std::set<std::string>{"precious.txt"}));
    EXPECT_TRUE(fs::is_symlink(work));
    EXPECT_FALSE(isRealFolder(work));
}

TEST(SkinWorkFolder, AFileInItsPlaceIsNoFolder) {
    TestFolder root;
    root.write("qvrskintmp", std::string("a file"));
    SkinBuilder().skinDat("SKINNAME \"One\"").writeTo(root.file("one.zip"));
    // A plain file named qvrskintmp in the work folder's place makes the refill report notCreated.
    EXPECT_EQ(refillSkinWorkFolder(skinWorkFolder(root.path()), root.file("one.zip")),
              SkinWorkFolderResult::notCreated);
}

}  // namespace
}  // namespace qvr
