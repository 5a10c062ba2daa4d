#include <gtest/gtest.h>

#include "rom/rom_analysis.h"
#include "rom_test_support.h"

namespace qvr::test {
namespace {

// The checksum of an all-zero image with one byte of value 1 at `position`: how many times
// that byte is counted.
uint16_t countOfOneByte(size_t imageSize, size_t position, uint8_t romType) {
    auto buffer = RomImageBuilder()
                      .noHeader()
                      .filler(0)
                      .sizeBytes(imageSize)
                      .bytesAt(position, std::vector<uint8_t>{1})
                      .buildBuffer();
    RomInfo info;
    info.imageSize = uint32_t(imageSize);
    info.sizeMegabits = uint8_t((imageSize + kMegabit - 1) / kMegabit);
    info.header.romType = romType;
    computeImageChecksum(buffer.data(), info, false);
    return info.computedChecksum;
}

TEST(ImageChecksum, CountsThePartBeyondAPowerOfTwoAsOftenAsItRepeats) {
    struct Case {
        size_t megabits;
        size_t position;
        uint8_t romType;
        uint16_t times;
    };
    const Case cases[] = {
        {8, 0x0FFFFF, 0x00, 1},  // a power of two: every byte once
        {1, 0x00000, 0x00, 1},   {2, 0x3FFFF, 0x00, 1},
        {12, 0x0FFFFF, 0x00, 1},  // the first 8 megabits once
        {12, 0x100000, 0x00, 2},  // the last 4 twice
        {12, 0x17FFFF, 0xF5, 1},  // SPC7110 cartridges do not mirror
        {12, 0x17FFFF, 0xF9, 1}, {10, 0x140000 - 1, 0x00, 4},
        {20, 0x200000, 0x02, 4}, {3, 0x40000, 0x00, 2},
        {24, 0x2FFFFF, 0x00, 2}, {48, 0x400000, 0x00, 2},
        {40, 0x400000, 0x00, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countOfOneByte(c.megabits * kMegabit, c.position, c.romType), c.times)
            << c.megabits << " megabits, byte " << c.position;
}

TEST(ImageChecksum, RoundsARaggedTailUpToEnoughRepeats) {
    // 1,200,000 bytes: 10 megabits, 16 to fill; the 151,424 bytes after the first 8
    // megabits must be counted ceil(786,432 / 151,424) = 6 more times.
    EXPECT_EQ(countOfOneByte(1200000, 1100000, 0x00), 7);
    EXPECT_EQ(countOfOneByte(1200000, 1000000, 0x00), 1);
}

TEST(ImageChecksum, MatchesTheSlowSumForVariedImages) {
    for (size_t size : {size_t(1), size_t(0x7FE0), size_t(0x100000), size_t(0x180000),
                        size_t(0x280000 + 7), size_t(0x300000), size_t(0x500000 - 3)}) {
        const auto builder = RomImageBuilder().sizeBytes(size).variedFiller(uint32_t(size));
        for (uint8_t romType : {uint8_t(0x02), uint8_t(0xF9)}) {
            // Named as a split part so that ragged sizes carry no copier header.
            const RomInfo info = analyse(RomImageBuilder(builder).romType(romType), "g.048");
            EXPECT_EQ(info.computedChecksum,
                      referenceChecksum(RomImageBuilder(builder).romType(romType).build(), romType))
                << size;
        }
    }
}

TEST(ImageChecksum, CorrectStoredChecksumReadsBack) {
    for (size_t size : {size_t(0x100000), size_t(0x180000), size_t(0x140000)}) {
        const RomInfo info =
            analyse(RomImageBuilder().hiRom().copierHeader().sizeBytes(size).withCorrectChecksum());
        EXPECT_EQ(info.computedChecksum, info.header.checksum) << size;
        EXPECT_EQ(uint16_t(~info.header.checksum), info.header.checksumComplement);
    }
}

TEST(ImageChecksum, AnImageWithNoBytesSumsToZero) {
    auto buffer = RomImageBuilder().sizeBytes(0).buildBuffer();
    for (uint32_t fileSize : {0u, 100u, 512u}) {
        RomInfo info;
        info.imageSize = fileSize;
        info.hasCopierHeader = fileSize > 0;
        info.sizeMegabits = 0;
        info.computedChecksum = 0xBEEF;
        computeImageChecksum(buffer.data(), info, false);
        EXPECT_EQ(info.computedChecksum, 0) << fileSize;
    }
}

// A megabit count that does not fit the image (the function is callable on its own) still
// reads only the image's bytes.
TEST(ImageChecksum, InconsistentSizeFieldsStayInsideTheImage) {
    std::vector<uint8_t> image(1000, 1);
    RomInfo info;
    info.imageSize = 1000;
    info.sizeMegabits = 12;
    computeImageChecksum(image.data(), info, false);
    EXPECT_EQ(info.computedChecksum, 1000);
}

}  // namespace
}  // namespace qvr::test
