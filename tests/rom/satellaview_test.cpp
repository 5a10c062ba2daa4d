/*
 * Checks isSatellaviewImage, which recognises a BS image from its header fields at 0x7FB0 or from
 * titles and title bytes. It also checks what the analysis then does: the type becomes 0x07, the
 * record is made Japanese and Nintendo, and the checksum skips the header area and accepts two
 * fixed shortfalls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rom/rom_analysis.h"
#include "rom_test_support.h"

namespace qvr::test {
namespace {

// A header area at 0x7FB0 whose fields only a BS header has: detected by its fields alone.
std::vector<uint8_t> satellaviewFields() {
    // The area covers 0x7FB0 to 0x7FDF, so the index is the offset minus 0x7FB0; for example
    // 0x7FD0 is index 0x20.
    std::vector<uint8_t> area(0x30, 0);
    for (size_t i = 0; i < 16; ++i) area[0x10 + i] = uint8_t('a' + i);  // name, 0x7FC0..0x7FCF
    area[0x20] = 0x0F;                                                  // 0x7FD0
    area[0x24] = 0x00;                                                  // 0x7FD4
    area[0x26] = 0x20;                                                  // 0x7FD6
    area[0x28] = 0x20;                                                  // 0x7FD8
    area[0x29] = 0x10;                                                  // 0x7FD9
    area[0x2A] = 0x33;                                                  // 0x7FDA
    return area;
}

// With no header built, the 0x30 bytes of the area alone decide detection.
bool detects(const std::function<void(std::vector<uint8_t>&)>& change) {
    auto area = satellaviewFields();
    change(area);
    auto buffer = RomImageBuilder().noHeader().bytesAt(0x7FB0, area).buildBuffer();
    return isSatellaviewImage(buffer.data());
}

TEST(Satellaview, IsDetectedByHeaderFieldsAndEachFieldCounts) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        bool detected;
    };
    // Turns an absolute offset into an area index, so 0x7FD4 writes index 0x24.
    auto set = [](size_t offset, uint8_t value) {
        return [=](std::vector<uint8_t>& a) { a[offset - 0x7FB0] = value; };
    };
    // The cases show which values pass. 0x7FDA passes with 0x33, 0x00 or 0xFF. 0x7FD8 passes with
    // 0x20 or 0x41 but fails with 0x02 or 0x80 set, or with none of 0x70. A 0xFF fails only within
    // the name's first 12 bytes.
    const Case cases[] = {
        {"all fields", [](std::vector<uint8_t>&) {}, true},
        {"0x7FD4 not zero", set(0x7FD4, 0x20), false},
        {"0x7FDA 0x00", set(0x7FDA, 0x00), true},
        {"0x7FDA 0xFF", set(0x7FDA, 0xFF), true},
        {"0x7FDA 0x01", set(0x7FDA, 0x01), false},
        {"0x7FD8 with bit 0x02", set(0x7FD8, 0x22), false},
        {"0x7FD8 with bit 0x80", set(0x7FD8, 0xA0), false},
        {"0x7FD8 without 0x70 bits", set(0x7FD8, 0x00), false},
        {"0x7FD8 0x41", set(0x7FD8, 0x41), true},
        {"0x7FD0 0xFF", set(0x7FD0, 0xFF), true},
        {"0x7FD0 0x02", set(0x7FD0, 0x02), false},
        {"0x7FD9 0x80", set(0x7FD9, 0x80), true},
        {"0x7FD9 0x40", set(0x7FD9, 0x40), false},
        {"0xFF in the name", set(0x7FCB, 0xFF), false},
        {"0xFF after the name's 12 bytes", set(0x7FCC, 0xFF), true},
        {"0x7FD6 0xFF", set(0x7FD6, 0xFF), true},
        {"0x7FD6 0xC0", set(0x7FD6, 0xC0), true},
        {"0x7FD6 0xD0", set(0x7FD6, 0xD0), false},
        {"0x7FD6 0x21", set(0x7FD6, 0x21), false},
    };
    for (const Case& c : cases) EXPECT_EQ(detects(c.change), c.detected) << c.what;
}

TEST(Satellaview, IsDetectedByKnownTitlesAndTitleBytes) {
    struct Case {
        size_t offset;
        std::string bytes;
        bool detected;
    };
    const Case cases[] = {
        {0x7FC0, "BS DRAGON QUEST", true},   {0x7FC0, "BUSTERS BS", true},
        {0x7FC0, "Mario Excite Bike", true}, {0x7FC0, "BS_Dr Mario", true},
        {0x7FC0, "BS_SuperFam", true},       {0x7FC0, "BS_Legend of", true},
        {0x7FC0, "BS_LEGEND", false},        {0x7FB7, "KARBYCOL", true},
        {0x7FC0, "\xDC\xB2xxx\xAA", true},   {0x7FC0, "\x8C\x8Exxx\xB2", true},
        {0x7FC0, "\x82\xB3xxx\xAA", true},   {0x7FC0, "\xBB\xC3xxx\x2D", true},
        {0x7FC0, "\xBB\xC3xxx\x2E", false},
    };
    for (const Case& c : cases) {
        // An empty title leaves only the written bytes to decide. KARBYCOL is placed at 0x7FB7,
        // before the title, and "BS_LEGEND" in capitals without " of" is not recognised.
        const auto buffer = RomImageBuilder().title("").bytesAt(c.offset, c.bytes).buildBuffer();
        EXPECT_EQ(isSatellaviewImage(buffer.data()), c.detected) << c.bytes;
    }
}

// The type becomes 0x07 although the image is HiROM. The BS title counts at 0x7FC0 past the
// 512-byte copier header.
TEST(Satellaview, LooksAtTheLoRomAreaAfterTheCopierHeader) {
    const RomInfo info =
        analyse(RomImageBuilder().hiRom().copierHeader().bytesAt(0x7FC0, "BS_Legend"));
    EXPECT_EQ(info.header.romType, 0x07);
}

TEST(Satellaview, BecomesAJapaneseNintendoBroadcast) {
    const RomInfo info =
        analyse(RomImageBuilder().title("BS_SuperFam").licensee(0x33).makerCode("A0").country(1));
    EXPECT_EQ(info.header.romType, 0x07);
    // Without the override, 0x33 with maker code A0 would decode to 0xA0.
    EXPECT_EQ(info.header.licensee, 0x01);  // so the maker code no longer applies
    EXPECT_EQ(info.header.country, 0);
    EXPECT_TRUE(info.isJapanese());
    EXPECT_EQ(makerCodeOf(info), std::string(2, '\0'));
}

// The header area counts as zero in the sum, and the stated checksum may be short by 482 or
// 1196.
TEST(Satellaview, ChecksumLeavesOutTheHeaderAreaAndForgivesKnownOffsets) {
    auto builder = RomImageBuilder().title("BS_Dr Mario").sizeBytes(0x100000).variedFiller(3);
    auto image = builder.build();
    std::fill(image.begin() + 0x7FB0, image.begin() + 0x7FE0, 0);
    const uint16_t sum = referenceChecksum(image, 0x07);
    // Keeps sum - 1196 from wrapping below zero as a uint16_t.
    ASSERT_GE(sum, 1196) << "the cases below assume no wrap-around";

    struct Case {
        uint16_t stated;
        uint16_t computed;
    };
    // A stated value of exactly sum - 482 or sum - 1196 becomes the computed checksum; any other
    // value yields the real sum. If the sum were 5000, stating 4518 gives 4518, but 4517 gives
    // 5000.
    const Case cases[] = {
        {sum, sum},
        {uint16_t(sum - 482), uint16_t(sum - 482)},
        {uint16_t(sum - 1196), uint16_t(sum - 1196)},
        {uint16_t(sum - 483), sum},
        {uint16_t(sum + 482), sum},
    };
    for (const Case& c : cases) {
        // The stated checksum lies inside the area left out, so it does not change the sum.
        const auto buffer = builder.checksum(c.stated, uint16_t(~c.stated)).buildBuffer();
        const auto before = buffer;
        RomInfo info;
        info.fileName = "bs.smc";
        info.imageSize = 0x100000;
        // The analysis runs on a copy, which must come back unchanged even though the header area
        // counts as zero in the sum.
        auto work = buffer;
        analyseRomImage(work.data(), info);
        EXPECT_EQ(info.computedChecksum, c.computed) << c.stated;
        EXPECT_EQ(work, before);
    }
}

}  // namespace
}  // namespace qvr::test
