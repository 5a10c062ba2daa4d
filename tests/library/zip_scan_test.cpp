// Zip archives in the ROM tree: the game they hold and the side lists they feed.
#include <minizip/unzip.h>

#include <filesystem>

#include "library/game_list.h"
#include "library/scan_fixtures.h"

namespace qvr::test {
namespace {

using ZipScan = ScanTest;

TEST_F(ZipScan, RomMemberIsTheGameAndOtherMembersAreSkipped) {
    const auto image = romBytes(1);
    writeZip(rom("Game.zip"), {{"GAME.SMC", image}, {"README.TXT", {'h', 'i'}}});
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    const RomInfo& g = *library().games[0];
    EXPECT_EQ(g.fileName, "Game.zip");
    EXPECT_EQ(g.memberName, "GAME.SMC");
    EXPECT_FALSE(g.hasSubfolder());
    EXPECT_EQ(g.isCompressed, 1);
    EXPECT_EQ(g.imageSize, image.size());
    EXPECT_EQ(g.storedSize, std::filesystem::file_size(rom("Game.zip")));
    EXPECT_EQ(g.imageCrc, imageCrcOf(image));
    EXPECT_TRUE(library().zipsWithErrors.empty());
    EXPECT_TRUE(library().zipsWithoutRoms.empty());
    EXPECT_TRUE(library().zipsWithMultipleRoms.empty());
    EXPECT_TRUE(library().duplicates.empty());  // a lone game has no duplicates
    EXPECT_FLOAT_EQ(library().nonJapStoredMB, float(g.storedSize) / 1048576.0f);
    EXPECT_FLOAT_EQ(library().nonJapUncompressedMB, float(image.size()) / 1048576.0f);
}

TEST_F(ZipScan, FolderEntriesAreNoRomMembers) {
    // "(V1.1)/" ends in a dot and no letter: only its being a folder keeps it from reading as
    // the first part of a split set, which would lose the game inside the folder.
    const auto image = romBytes(1);
    writeZip(rom("folder.zip"),
             {{"Super Game (V1.1)/", {}}, {"Super Game (V1.1)/Game.smc", image}});
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    EXPECT_EQ(game("folder.zip")->memberName, "Super Game (V1.1)/Game.smc");
    EXPECT_EQ(game("folder.zip")->imageCrc, imageCrcOf(image));
    EXPECT_TRUE(library().zipsWithErrors.empty());
    EXPECT_TRUE(library().zipsWithoutRoms.empty());
    EXPECT_TRUE(library().zipsWithMultipleRoms.empty());
}

TEST_F(ZipScan, FurtherRomsMakeAZipWithMultipleRoms) {
    writeZip(rom("two.zip"), {{"A.SMC", romBytes(1, 0)}, {"B.SMC", romBytes(2)}});
    writeZip(rom("three.zip"),
             {{"C.SFC", romBytes(3)}, {"D.SMC", romBytes(4)}, {"E.FIG", romBytes(5)}});
    scan();
    ASSERT_EQ(library().gameCount(), 2);
    EXPECT_EQ(game("two.zip")->memberName, "A.SMC");
    EXPECT_EQ(game("three.zip")->memberName, "C.SFC");
    const std::vector<SideListNode> expected = {{rom("three.zip"), 3, 0}, {rom("two.zip"), 2, 1}};
    EXPECT_EQ(byPath(library().zipsWithMultipleRoms), expected);
    EXPECT_TRUE(library().zipsWithErrors.empty());
}

TEST_F(ZipScan, SplitSetIsJoinedWithoutTheLaterCopierHeaders) {
    const auto whole = romBytes(7, 1, 3 * kMegabit, true);
    const auto header = slice(whole, 0, kCopierHeaderSize);
    const size_t part = kCopierHeaderSize + kMegabit;
    writeZip(rom("split.zip"),
             {{"GAME.1", slice(whole, 0, part)},
              {"game.2", concat({header, slice(whole, part, kMegabit)})},
              {"GAME.3", concat({header, slice(whole, part + kMegabit, kMegabit)})}});
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    const RomInfo& g = *library().games[0];
    EXPECT_EQ(g.memberName, "GAME.1");
    EXPECT_EQ(g.imageSize, whole.size());
    EXPECT_EQ(g.hasCopierHeader, 1);
    EXPECT_EQ(g.imageCrc, imageCrcOf(whole, kCopierHeaderSize));
    EXPECT_TRUE(library().zipsWithMultipleRoms.empty());
    EXPECT_TRUE(saveFolderEntries().empty());
}

TEST_F(ZipScan, SplitPartsOfOneArchiveNeverJoinAnothers) {
    // The root folder is scanned first. Its set has a gap, so its part 3 is never joined there;
    // it must not end up in the image of the set in the subfolder.
    writeZip(rom("a.zip"), {{"GAME.1", romBytes(1)}, {"GAME.3", romBytes(3)}});
    writeZip(rom("sub/b.zip"), {{"GAME.1", romBytes(5)}, {"GAME.2", romBytes(6)}});
    scan();
    ASSERT_EQ(library().gameCount(), 2);
    EXPECT_EQ(game("a.zip")->imageSize, romBytes(1).size());
    EXPECT_EQ(game("b.zip")->imageSize, 2 * romBytes(1).size() - kCopierHeaderSize);
}

TEST_F(ZipScan, MemberNamesWithFoldersStayInsideTheWorkFolder) {
    writeZip(rom("deep.zip"),
             {{"../../../escape/GAME.1", romBytes(1)}, {"x/../../GAME.2", romBytes(2)}});
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    EXPECT_EQ(game("deep.zip")->imageSize, 2 * romBytes(1).size() - kCopierHeaderSize);
    EXPECT_FALSE(std::filesystem::exists(folder.file("escape")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("GAME.2")));
}

TEST_F(ZipScan, ProblemArchivesGoToTheirSideLists) {
    const auto image = romBytes(1);
    writeZip(rom("docs.zip"), {{"README.TXT", {'x'}}});
    writeForgedZip(rom("crc.zip"), {{"GAME.SMC", image, 0, image.size(), imageCrcOf(image) ^ 1u}});
    folder.write("roms/junk.zip", "this is no zip archive");
    writeZip(rom("onlypart2.zip"), {{"GAME.2", image}});  // a split set without part 1
    writeZip(rom("empty.zip"), {});  // the unzip layer does not open an archive without members
    scan();
    EXPECT_EQ(library().gameCount(), 0);
    // No ROM member, or an empty split set: no ROMs, and no error.
    const std::vector<SideListNode> withoutRoms = {{rom("docs.zip"), 0, 0},
                                                   {rom("onlypart2.zip"), 0, 0}};
    EXPECT_EQ(byPath(library().zipsWithoutRoms), withoutRoms);
    // A CRC failure and an archive that does not open are errors, not archives without ROMs.
    const std::vector<SideListNode> errors = {
        {rom("crc.zip"), UNZ_CRCERROR, 0}, {rom("empty.zip"), 200, 0}, {rom("junk.zip"), 200, 0}};
    EXPECT_EQ(byPath(library().zipsWithErrors), errors);
}

TEST_F(ZipScan, DisplayNameFollowsTheNameSetting) {
    writeZip(rom("Pack.zip"), {{"Inner Name.sfc", romBytes(1)}});
    scan();
    const RomInfo& g = *library().games[0];
    FrontendSettings names = app.settings();
    names.nameDisplay = NameDisplay::internalName;
    EXPECT_EQ(displayName(g, names), "Inner Name.sfc");
    names.nameDisplay = NameDisplay::zipName;
    EXPECT_EQ(displayName(g, names), "Pack.zip");
}

}  // namespace
}  // namespace qvr::test
