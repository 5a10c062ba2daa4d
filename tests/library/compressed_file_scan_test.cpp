// Gzip-compressed images: single files and numbered sets.
#include <filesystem>

#include "library/game_list.h"
#include "library/scan_fixtures.h"
#include "rom/rom_analysis.h"

namespace qvr::test {
namespace {

using CompressedScan = ScanTest;

// For a single file the member name replaces the final Z of the extension, keeping the case of the
// rest: GAME.SMZ gives GAME.SMC, game.jaz gives game.jap, Doc.04z gives Doc.048.
TEST_F(CompressedScan, SingleFileGivesBackItsImageName) {
    const auto image = romBytes(1, 0);
    writeRom("GAME.SMZ", gzipBytes(image));
    writeRom("game.jaz", gzipBytes(romBytes(2)));
    writeRom("Doc.04z", gzipBytes(romBytes(3)));
    scan();
    ASSERT_EQ(library().gameCount(), 3);
    const RomInfo& g = *game("GAME.SMZ");
    EXPECT_EQ(g.memberName, "GAME.SMC");
    EXPECT_EQ(g.isCompressed, 1);
    EXPECT_EQ(g.imageSize, image.size());
    // storedSize is the gzip file's size on disk, while imageSize is the decompressed length.
    EXPECT_EQ(g.storedSize, std::filesystem::file_size(rom("GAME.SMZ")));
    EXPECT_EQ(g.imageCrc, imageCrcOf(image));
    EXPECT_EQ(game("game.jaz")->memberName, "game.jap");
    EXPECT_EQ(game("Doc.04z")->memberName, "Doc.048");
    FrontendSettings names = app.settings();
    names.nameDisplay = NameDisplay::internalName;
    // internalName shows the member name and zipName shows the file name.
    EXPECT_EQ(displayName(g, names), "GAME.SMC");
    names.nameDisplay = NameDisplay::zipName;
    EXPECT_EQ(displayName(g, names), "GAME.SMZ");
    // Both totals are byte counts divided by 1048576 to give MB.
    EXPECT_FLOAT_EQ(library().japStoredMB, float(g.storedSize) / 1048576.0f);
    EXPECT_FLOAT_EQ(library().japUncompressedMB, float(image.size()) / 1048576.0f);
}

TEST_F(CompressedScan, NumberedSetIsJoinedFromItsParts) {
    // The first part holds the copier header plus one megabit. Each later part repeats that header
    // before its next megabit, and the joined image expected below drops those repeats.
    const auto whole = romBytes(4, 1, 3 * kMegabit, true);
    const auto header = slice(whole, 0, kCopierHeaderSize);
    const size_t first = kCopierHeaderSize + kMegabit;
    const std::vector<std::vector<uint8_t>> parts = {
        slice(whole, 0, first), concat({header, slice(whole, first, kMegabit)}),
        concat({header, slice(whole, first + kMegabit, kMegabit)})};
    writeRom("GAME.1Z", gzipBytes(parts[0]));
    writeRom("GAME.2Z", gzipBytes(parts[1]));
    writeRom("game.3z", gzipBytes(parts[2]));  // the next part is found in any case
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    // The set is listed once, under its first part, with the final Z removed from the member name.
    const RomInfo& g = *library().games[0];
    EXPECT_EQ(g.fileName, "GAME.1Z");
    EXPECT_EQ(g.memberName, "GAME.1");
    EXPECT_EQ(g.imageSize, whole.size());
    // The CRC is taken over the image after its copier header.
    EXPECT_EQ(g.imageCrc, imageCrcOf(whole, kCopierHeaderSize));
    uint64_t stored = 0;
    for (const char* name : {"GAME.1Z", "GAME.2Z", "game.3z"})
        stored += std::filesystem::file_size(rom(name));
    // The stored size is the sum of all three gzip files on disk.
    EXPECT_EQ(g.storedSize, stored);
    // The uncompressed total counts every byte decompressed, the later copier headers too.
    EXPECT_FLOAT_EQ(library().nonJapUncompressedMB,
                    float(parts[0].size() + parts[1].size() + parts[2].size()) / 1048576.0f);
    EXPECT_TRUE(saveFolderEntries().empty());
}

TEST_F(CompressedScan, ReadOnlyUpToTheWorkingBuffer) {
    // The buffer does not grow for compressed files: a larger image is cut at its size.
    writeRom("BIG.SMZ", gzipBytes(romBytes(5, 1, kRomBufferSize + 4 * kMegabit)));
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    // A larger image reports exactly kRomBufferSize.
    EXPECT_EQ(library().games[0]->imageSize, kRomBufferSize);
}

TEST_F(CompressedScan, DamagedFilesAreSkipped) {
    auto truncated = gzipBytes(romBytes(1));
    truncated.resize(truncated.size() / 2);
    writeRom("TRUNC.SMZ", truncated);
    auto corrupt = gzipBytes(romBytes(2));
    // Flipping 500 bytes inside the deflate stream makes decompression fail or produce wrong data.
    for (size_t i = 100; i < 600; ++i) corrupt[i] ^= 0x5A;
    writeRom("CORRUPT.SMZ", corrupt);
    auto badTrailer = gzipBytes(romBytes(3));
    badTrailer[badTrailer.size() - 8] ^= 1;  // the stored CRC-32
    writeRom("BADCRC.SMZ", badTrailer);
    // A set with a damaged second part is no game either.
    writeRom("SET.1Z", gzipBytes(romBytes(4)));
    // The half-length gzip from above serves as the set's second part.
    writeRom("SET.2Z", truncated);
    writeRom("GOOD.SMZ", gzipBytes(romBytes(6)));
    scan();
    EXPECT_EQ(fileNames(), std::vector<std::string>{"GOOD.SMZ"});
    // Any game that is listed must not report a size of 1 GiB or more from damaged input.
    for (const auto& g : library().games) EXPECT_LT(g->imageSize, 1u << 30);
}

}  // namespace
}  // namespace qvr::test
