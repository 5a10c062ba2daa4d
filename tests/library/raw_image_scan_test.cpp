// Raw images and raw split sets, folders and the order in which the scan adds games.
#include <filesystem>

#include "library/scan_fixtures.h"

namespace qvr::test {
namespace {

using RawScan = ScanTest;

// Extensions match in any case, and notes.txt is not taken as a game, so two games remain.
TEST_F(RawScan, RawImagesAreFoundInAnyCaseWithTheirSubfolders) {
    // The last argument to romBytes gives an image the scan must report as having a copier header.
    const auto image = romBytes(1, 0, 2 * kMegabit, true);
    writeRom("Game.smc", image);
    writeRom("Europe/Action/other.SFC", romBytes(2));
    writeRom("notes.txt", std::vector<uint8_t>(10, 'x'));
    scan();
    ASSERT_EQ(library().gameCount(), 2);
    const RomInfo& g = *game("Game.smc");
    EXPECT_FALSE(g.hasMemberName());
    EXPECT_FALSE(g.hasSubfolder());
    EXPECT_EQ(g.isCompressed, 0);
    EXPECT_EQ(g.storedSize, 0u);
    EXPECT_EQ(g.imageSize, image.size());
    EXPECT_EQ(g.hasCopierHeader, 1);
    // The CRC is taken from the bytes after the copier header.
    EXPECT_EQ(g.imageCrc, imageCrcOf(image, kCopierHeaderSize));
    EXPECT_EQ(game("other.SFC")->subfolder, "Europe/Action");
    // A raw image's size counts as stored and as uncompressed.
    EXPECT_FLOAT_EQ(library().japStoredMB, float(image.size()) / 1048576.0f);
    EXPECT_FLOAT_EQ(library().japUncompressedMB, float(image.size()) / 1048576.0f);
}

// The first part holds the header and one megabit. The next two parts each carry a copy of the
// header before their megabit, and the joined image must equal the whole, with those repeated
// headers dropped.
TEST_F(RawScan, SplitSetIsJoinedAndItsPartsStay) {
    const auto whole = romBytes(3, 1, 3 * kMegabit, true);
    const auto header = slice(whole, 0, kCopierHeaderSize);
    const size_t first = kCopierHeaderSize + kMegabit;
    writeRom("Split.1", slice(whole, 0, first));
    writeRom("SPLIT.2", concat({header, slice(whole, first, kMegabit)}));
    writeRom("split.3", concat({header, slice(whole, first + kMegabit, kMegabit)}));
    scan();
    // Only the first part is listed as a game, whatever the case of the other parts' names.
    ASSERT_EQ(fileNames(), std::vector<std::string>{"Split.1"});
    const RomInfo& g = *library().games[0];
    EXPECT_EQ(g.imageSize, whole.size());
    EXPECT_EQ(g.imageCrc, imageCrcOf(whole, kCopierHeaderSize));
    // Only the first part's size is counted.
    EXPECT_FLOAT_EQ(library().nonJapStoredMB, float(first) / 1048576.0f);
    // Joining a set does not remove its other parts from disk.
    EXPECT_TRUE(std::filesystem::exists(rom("SPLIT.2")));
}

// The compressed pass runs first, then the zip pass, then the raw pass. Within the raw pass,
// patterns go in their fixed order. The root folder comes before a/, and a/ before a/deeper.
TEST_F(RawScan, PassesRunCompressedThenZipThenRawAndFoldersBreadthFirst) {
    writeRom("a/deeper/d.smc", romBytes(1));
    writeRom("a/c.smc", romBytes(2));
    writeRom("z.smc", romBytes(3));
    writeRom("y.jap", romBytes(4));
    writeRom("x.fig", romBytes(5));
    writeZip(rom("w.zip"), {{"W.SMC", romBytes(6)}});
    writeRom("v.smz", gzipBytes(romBytes(7)));
    scan();
    // Raw patterns in their fixed order: *.SMC, *.SWC, *.FIG, ... *.JAP.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"v.smz", "w.zip", "z.smc", "x.fig", "y.jap",
                                                     "c.smc", "d.smc"}));
}

// first.smc and second.sfc hold the same image, while third.zip holds another, so three games give
// two unique ones.
TEST_F(RawScan, IdenticalImagesFormOneDuplicatesGroup) {
    const auto image = romBytes(9);
    writeRom("first.smc", image);
    writeRom("second.sfc", image);
    writeZip(rom("third.zip"), {{"OTHER.SMC", romBytes(10, 0)}});
    const ScanResult result = scan();
    EXPECT_EQ(library().gameCount(), 3);
    // The expected group lists both paths with the image CRC as a signed 32-bit value.
    const std::vector<SideListNode> duplicates = {
        {rom("first.smc"), int32_t(imageCrcOf(image)), 0},
        {rom("second.sfc"), int32_t(imageCrcOf(image)), 0}};
    // byPath puts the group in a fixed order, so scan order cannot change the comparison.
    EXPECT_EQ(byPath(library().duplicates), duplicates);
    EXPECT_EQ(library().uniqueNonJapCount, 1);
    EXPECT_EQ(library().uniqueJapCount, 1);
    EXPECT_EQ(result.uniqueGames, 2);
}

}  // namespace
}  // namespace qvr::test
