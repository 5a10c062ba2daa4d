/*
 * Checks installSkinPackage: it creates the skins folder and writes what the draw callback
 * returns. When a file with the package's name, in any case, is already in the folder, it neither
 * calls draw nor touches that file.
 */
#include "skin/skin_package.h"

#include <gtest/gtest.h>

#include "skin/skin_list.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::TestFolder;

// A package of one SKIN.DAT whose SKINNAME line gives listSkins its display name.
std::vector<SkinFile> aSkin(const std::string& name) {
    const std::string text = "SKINNAME = \"" + name + "\"\r\n";
    return {{"SKIN.DAT", std::vector<uint8_t>(text.begin(), text.end())}};
}

TEST(SkinInstall, CreatesTheFolderAndNeverReplacesAUsersFile) {
    TestFolder home;
    const std::string skins = home.file("SKINS");
    int drawn = 0;
    auto draw = [&] {
        ++drawn;
        return aSkin("Default");
    };
    EXPECT_EQ(installSkinPackage(skins, "DEFAULT.ZIP", draw), SkinInstallResult::installed);
    ASSERT_EQ(listSkins(skins).size(), 1u);
    EXPECT_EQ(listSkins(skins)[0].displayName, "Default");

    home.write("SKINS/other/Mine.zip", std::string());
    home.write("SKINS/mine.ZIP", std::string("a user's own file"));
    EXPECT_EQ(installSkinPackage(skins, "MINE.zip", draw), SkinInstallResult::alreadyThere);
    EXPECT_EQ(installSkinPackage(skins, "default.zip", draw), SkinInstallResult::alreadyThere);
    EXPECT_EQ(drawn, 1);
    // The user's file still holds all 17 bytes of "a user's own file".
    EXPECT_EQ(home.read("SKINS/mine.ZIP").size(), 17u);

    // A skins folder that cannot be made.
    home.write("file", std::string("x"));
    // "file" is a plain file, so no folder can be made below it.
    EXPECT_EQ(installSkinPackage(home.file("file/SKINS"), "DEFAULT.ZIP", draw),
              SkinInstallResult::failed);
}

}  // namespace
}  // namespace qvr
