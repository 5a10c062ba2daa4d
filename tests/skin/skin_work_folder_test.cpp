#include "skin/skin_work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "archive/zip_fixtures.h"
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

TEST(SkinWorkFolder, AHostilePackageWritesNothingOutsideTheWorkFolder) {
    TestFolder root;
    root.write("victim.txt", std::string("keep"));
    root.write("save/keep.sav", std::string("save"));
    const std::string work = skinWorkFolder(root.file("save"));
    const std::string absolute = root.file("absolute.txt");
    fs::create_directory(root.file("skins"));
    test::writeForgedZip(
        root.file("skins/hostile.zip"),
        {test::honest("../victim.txt", {'1'}), test::honest("../../escape.txt", {'2'}),
         test::honest(absolute, {'3'}), test::honest("..\\back.txt", {'4'}),
         test::honest("C:\\drive.txt", {'5'}), test::honest("sub/../../up.txt", {'6'}),
         test::honest("..", {'7'}), test::honest("sub/", {}),
         test::honest("big.bmp", std::vector<uint8_t>(kMaxSkinEntrySize + 1, 0)),
         test::honest("after.txt", {'8'})});
    test::writeForgedZip(root.file("skins/liar.zip"),
                         {{"liar.png", {'x'}, uint64_t(1) << 33, 0}, test::honest("next", {'9'})});

    EXPECT_EQ(refillSkinWorkFolder(work, root.file("skins/hostile.zip")),
              SkinWorkFolderResult::filled);
    // Each name is cut to its last component; the oversized entry ends the extraction.
    EXPECT_EQ(
        filesBelow(root.path()),
        (std::set<std::string>{"victim.txt", "save/keep.sav", "skins/hostile.zip", "skins/liar.zip",
                               "save/qvrskintmp/victim.txt", "save/qvrskintmp/escape.txt",
                               "save/qvrskintmp/absolute.txt", "save/qvrskintmp/back.txt",
                               "save/qvrskintmp/drive.txt", "save/qvrskintmp/up.txt"}));
    EXPECT_EQ(root.read("victim.txt"), std::vector<uint8_t>({'k', 'e', 'e', 'p'}));

    // A package that lies about a huge entry is stopped there too, and the old files are gone.
    EXPECT_EQ(refillSkinWorkFolder(work, root.file("skins/liar.zip")),
              SkinWorkFolderResult::filled);
    EXPECT_TRUE(fs::is_empty(work));
}

TEST(SkinWorkFolder, IsRefilledFromEmptyAndCreatedWhenMissing) {
    TestFolder root;
    const std::string work = skinWorkFolder(root.path());
    SkinBuilder().skinDat("SKINNAME \"One\"").file("main.png", {'1'}).writeTo(root.file("one.zip"));
    SkinBuilder().skinDat("SKINNAME \"Two\"").writeTo(root.file("two.zip"));

    ASSERT_EQ(refillSkinWorkFolder(work, root.file("one.zip")), SkinWorkFolderResult::filled);
    EXPECT_EQ(filesBelow(work), (std::set<std::string>{"SKIN.DAT", "main.png"}));
    ASSERT_EQ(refillSkinWorkFolder(work, root.file("two.zip")), SkinWorkFolderResult::filled);
    EXPECT_EQ(filesBelow(work), (std::set<std::string>{"SKIN.DAT"}));
    // A package that cannot be read leaves the folder empty.
    ASSERT_EQ(refillSkinWorkFolder(work, root.file("missing.zip")), SkinWorkFolderResult::filled);
    EXPECT_TRUE(fs::is_empty(work));

    removeSkinWorkFolder(work);
    EXPECT_FALSE(fs::exists(work));
}

TEST(SkinWorkFolder, ALinkInItsPlaceIsNeverFollowed) {
    TestFolder root;
    root.write("elsewhere/precious.txt", std::string("mine"));
    fs::create_directory(root.file("save"));
    const std::string work = skinWorkFolder(root.file("save"));
    fs::create_directory_symlink(root.file("elsewhere"), work);
    SkinBuilder().skinDat("SKINNAME \"One\"").writeTo(root.file("one.zip"));

    EXPECT_EQ(refillSkinWorkFolder(work, root.file("one.zip")), SkinWorkFolderResult::refusedLink);
    removeSkinWorkFolder(work);
    EXPECT_EQ(filesBelow(root.file("elsewhere")), (std::set<std::string>{"precious.txt"}));
    EXPECT_TRUE(fs::is_symlink(work));
    EXPECT_FALSE(isRealFolder(work));
}

TEST(SkinWorkFolder, AFileInItsPlaceIsNoFolder) {
    TestFolder root;
    root.write("qvrskintmp", std::string("a file"));
    SkinBuilder().skinDat("SKINNAME \"One\"").writeTo(root.file("one.zip"));
    EXPECT_EQ(refillSkinWorkFolder(skinWorkFolder(root.path()), root.file("one.zip")),
              SkinWorkFolderResult::notCreated);
}

}  // namespace
}  // namespace qvr
