/*
 * Checks how analyseRomImage and analyseRawImage fill a RomInfo: copier-header detection, the
 * megabit size and zlib CRC that skip that header, zero reads past a short image, title clean-up,
 * the choice between the LoROM candidate at 0x7FC0 and the HiROM one at 0xFFC0, map-mode
 * normalisation and maker-code decoding. Most tests go through analyseRawImage or analyse. Direct
 * analyseRomImage calls first set the names and imageSize and pass a buffer of kRomBufferSize
 * bytes.
 */
#include "rom/rom_analysis.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "rom/licensee_table.h"
#include "rom_test_support.h"

namespace qvr::test {
namespace {

// The size decides first. 1048576 bytes leave no remainder and get no header, and 1049088 is
// exactly 512 over and always gets one. 1048700 has a stray remainder and gets a header unless the
// tested name carries .048, .058 or .078, even inside a.078.bin. GAME.04 does not match and keeps
// the header.
TEST(CopierHeader, IsDecidedBySizeAndSplitNames) {
    struct Case {
        size_t fileSize;
        std::string fileName;
        std::string memberName;
        uint8_t expected;
    };
    const Case cases[] = {
        {1048576, "game.smc", "", 0},
        {1049088, "game.smc", "", 1},
        {1048700, "game.smc", "", 1},
        {1048700, "game.048", "", 0},
        {1048700, "game.058", "", 0},
        {1048700, "a.078.bin", "", 0},
        {1048700, "GAME.04", "", 1},
        // The member's name is the one tested when there is one.
        {1048700, "game.048", "game.smc", 1},
        {1048700, "games.zip", "game.078", 0},
        {1049088, "game.048", "", 1},  // 512 over a whole block: always a copier header
    };
    for (const Case& c : cases) {
        const auto file = RomImageBuilder().sizeBytes(c.fileSize).build();
        RomInfo info;
        info.fileName = c.fileName;
        info.memberName = c.memberName;
        info.imageSize = uint32_t(file.size());
        auto buffer = file;
        // The analysis reads a buffer of kRomBufferSize bytes, so the image is padded with zeros
        // up to that size.
        buffer.resize(kRomBufferSize);
        analyseRomImage(buffer.data(), info);
        EXPECT_EQ(info.hasCopierHeader, c.expected) << c.fileSize << " " << c.fileName;
    }
}

// The default image carries a copier header. The 8 megabits, the CRC from byte 512 on, the title
// read from the shifted header and a computed checksum equal to the stated one all show those 512
// bytes are skipped.
TEST(CopierHeader, IsLeftOutOfSizeCrcAndHeaderOffsets) {
    const auto builder = RomImageBuilder().copierHeader().title("SHIFTED").withCorrectChecksum();
    const auto file = builder.build();
    const RomInfo info = analyseRawImage(file, "game.smc");
    EXPECT_EQ(info.hasCopierHeader, 1);
    EXPECT_EQ(info.sizeMegabits, 8);
    EXPECT_EQ(info.imageCrc, crc32(0, file.data() + 512, uInt(file.size() - 512)));
    EXPECT_EQ(titleOf(info.header).substr(0, 7), "SHIFTED");
    EXPECT_EQ(info.computedChecksum, info.header.checksum);
}

// Megabits are the bytes after any copier header divided by 131072, rounded up, then taken modulo
// 256. 8192 gives 1, 139264 gives 2, and 131072 + 512 loses the 512 as a header and gives 1. 256 *
// 131072 gives 256, which wraps to 0.
TEST(ImageSize, IsMegabitsRoundedUpModulo256) {
    struct Case {
        size_t fileSize;
        uint8_t megabits;
    };
    const Case cases[] = {
        {0, 0},
        {8192, 1},
        {131072, 1},
        {139264, 2},
        {131072 + 512, 1},
        {1572864, 12},
        {1572864 + 512, 12},
        {100, 0},  // smaller than the copier header its size implies
        {512, 0},  // nothing after the copier header
        {size_t(256) * 131072, 0},
        {size_t(256) * 131072 + 8192, 1},
    };
    for (const Case& c : cases) {
        const RomInfo info = analyseRawImage(RomImageBuilder().sizeBytes(c.fileSize).build(), "g");
        EXPECT_EQ(info.sizeMegabits, c.megabits) << c.fileSize;
    }
}

// An odd size under a .048 name has no copier header, so the CRC covers every byte of the file.
TEST(ImageCrc, IsZlibCrcOfTheImageBytes) {
    const auto file = RomImageBuilder().sizeBytes(1234567).variedFiller(7).build();
    const RomInfo info = analyseRawImage(file, "odd.048");
    EXPECT_EQ(info.hasCopierHeader, 0);
    EXPECT_EQ(info.imageCrc, crc32(0, file.data(), uInt(file.size())));
}

// Images shorter than every offset the analysis reads, and images with nothing after their
// copier header: the analysis still returns a record, reads only the buffer, and leaves the
// buffer as it was.
TEST(ShortImages, YieldRecordsWithoutTouchingTheBuffer) {
    // Each size stops short of some area the analysis reads. They run from an empty image to ones
    // ending a few bytes past 0x7FC0, 0xFFC0 and further offsets.
    for (size_t size : {size_t(0), size_t(1), size_t(100), size_t(512), size_t(0x7FC0 + 10),
                        size_t(0xFFC0 + 5), size_t(0x207FC0 + 3), size_t(0x40FFD0)}) {
        auto buffer = RomImageBuilder().sizeBytes(size).variedFiller(uint32_t(size)).buildBuffer();
        const auto before = buffer;
        RomInfo info;
        info.fileName = "short.smc";
        info.imageSize = uint32_t(size);
        analyseRomImage(buffer.data(), info);
        EXPECT_EQ(buffer, before) << size;
        // Up to 512 bytes nothing is left to hash or sum once the copier header is allowed for, so
        // both values stay 0. zlib's crc32 of no bytes is 0 as well.
        if (size <= 512) {
            EXPECT_EQ(info.imageCrc, 0u) << size;
            EXPECT_EQ(info.computedChecksum, 0) << size;
        }
    }
}

TEST(ShortImages, ReadZeroBeyondTheirEnd) {
    // 0x7FD0 bytes end inside the LoROM title: the rest of that header reads as zero.
    const RomInfo info = analyseRawImage(
        RomImageBuilder().sizeBytes(0x7FD0).title("CUT SHORT TITLE").build(), "cut.048");
    // The title is 21 bytes from 0x7FC0. The first 16 ("CUT SHORT TITLE" plus its space padding)
    // lie before 0x7FD0, and the other 5 read as zero.
    EXPECT_EQ(titleOf(info.header), std::string("CUT SHORT TITLE \0\0\0\0\0", 21));
    EXPECT_EQ(info.header.mapMode, 0);
    EXPECT_EQ(info.header.checksum, 0);
}

TEST(TitleCleanUp, ReplacesUnprintableBytesAndKeepsTheLastByte) {
    // The five unprintable bytes at positions 3 to 7 must become spaces, and the NUL at 8 must
    // stay. The final 0xFF at 20 is kept although it is not printable.
    const std::string raw("A\x80\x42\x01\x1F\x7F\x81\xFF\x00Z~ 12345678\xFF", 21);  // \x42: B
    const RomInfo info = analyse(RomImageBuilder().rawTitle(raw));
    EXPECT_EQ(titleOf(info.header), std::string("ACB     \0Z~ 12345678\xFF", 21));
}

// Builds an image whose two candidates are given: a plausible header with `faults`
// unprintable title bytes and `penalty` implausible fields, and a valid or invalid pair.
struct CandidateShape {
    bool validPair;
    size_t faults;
    int penalty;
};

CartridgeHeader candidate(const CandidateShape& shape, const char* title) {
    CartridgeHeader h = RomImageBuilder().title(title).cartridgeHeader();
    // Faults are written from index 19 downwards, so the first two bytes, which choseHiRom reads,
    // survive up to 18 faults.
    for (size_t i = 0; i < shape.faults; ++i) h.title[19 - i] = 0x01;
    if (shape.penalty >= 1) h.country = 0x20;
    if (shape.penalty >= 2) h.sramSizeCode = 0;
    if (shape.penalty >= 3) h.romType = 0x55;
    // 0x1234 and 0xEDCB add up to 0xFFFF, so the pair is valid; two zeros do not.
    h.checksum = shape.validPair ? 0x1234 : 0x0000;
    h.checksumComplement = shape.validPair ? 0xEDCB : 0x0000;
    return h;
}

// With no copier header, these two headers are all the map choice can see.
RomInfo analyseCandidates(const CartridgeHeader& lo, const CartridgeHeader& hi) {
    return analyse(RomImageBuilder()
                       .noHeader()
                       .bytesAt(0x7FC0, headerBytes(lo))
                       .bytesAt(0xFFC0, headerBytes(hi)));
}

bool choseHiRom(const RomInfo& info) { return titleOf(info.header).substr(0, 2) == "HI"; }

// Trace: LoROM {false,0,0} against HiROM {true,2,1} goes to LoROM, because HiROM has both more
// faults (2 against 0) and more penalty (1 against 0). When both pairs or neither are valid, only
// faults count, so {false,2,0} against {false,2,3} keeps LoROM.
TEST(MemoryMap, FollowsTheChoiceTableWithTiesKeepingTheDefault) {
    struct Case {
        CandidateShape lo, hi;
        bool hiRom;
    };
    const Case cases[] = {
        // Only LoROM's pair valid: LoROM unless mirrored (never, with differing candidates).
        {{true, 0, 0}, {false, 0, 0}, false},
        {{true, 3, 2}, {false, 0, 0}, false},
        // Only HiROM's pair valid: HiROM unless it has both more faults and more penalty.
        {{false, 0, 0}, {true, 0, 0}, true},
        {{false, 0, 0}, {true, 2, 0}, true},
        {{false, 0, 0}, {true, 0, 1}, true},
        {{false, 0, 0}, {true, 2, 1}, false},
        {{false, 1, 1}, {true, 2, 2}, false},
        {{false, 2, 1}, {true, 2, 2}, true},
        {{false, 1, 2}, {true, 2, 2}, true},
        // Both or neither: HiROM when LoROM's title has more faults.
        {{true, 0, 0}, {true, 0, 0}, false},
        {{true, 1, 0}, {true, 0, 0}, true},
        {{true, 0, 0}, {true, 1, 0}, false},
        {{true, 0, 3}, {true, 0, 0}, false},
        {{false, 1, 0}, {false, 0, 0}, true},
        {{false, 0, 0}, {false, 0, 0}, false},
        {{false, 2, 0}, {false, 2, 3}, false},
    };
    for (const Case& c : cases) {
        const RomInfo info = analyseCandidates(candidate(c.lo, "LO"), candidate(c.hi, "HI"));
        EXPECT_EQ(choseHiRom(info), c.hiRom)
            << "lo " << c.lo.validPair << c.lo.faults << c.lo.penalty << " hi " << c.hi.validPair
            << c.hi.faults << c.hi.penalty;
    }
}

// Each field that scores a penalty point tips a HiROM candidate with one title fault over to
// LoROM; a plausible value does not.
TEST(MemoryMap, HeaderPenaltyCountsEachImplausibleField) {
    struct Case {
        const char* what;
        std::function<void(CartridgeHeader&)> change;
        bool scores;
    };
    const Case cases[] = {
        {"plausible header", [](CartridgeHeader&) {}, false},
        {"licensee without a name 0x00", [](CartridgeHeader& h) { h.licensee = 0x00; }, true},
        {"licensee without a name 0xFF", [](CartridgeHeader& h) { h.licensee = 0xFF; }, true},
        {"named licensee 0xFE", [](CartridgeHeader& h) { h.licensee = 0xFE; }, false},
        {"type 0x06", [](CartridgeHeader& h) { h.romType = 0x06; }, true},
        {"type 0x07", [](CartridgeHeader& h) { h.romType = 0x07; }, true},
        {"type 0x55", [](CartridgeHeader& h) { h.romType = 0x55; }, true},
        {"type 0xF9", [](CartridgeHeader& h) { h.romType = 0xF9; }, false},
        {"type 0x1A", [](CartridgeHeader& h) { h.romType = 0x1A; }, false},
        {"size code 6", [](CartridgeHeader& h) { h.romSizeCode = 6; }, true},
        {"size code 7", [](CartridgeHeader& h) { h.romSizeCode = 7; }, false},
        {"size code 13", [](CartridgeHeader& h) { h.romSizeCode = 13; }, false},
        {"size code 14", [](CartridgeHeader& h) { h.romSizeCode = 14; }, true},
        {"no save RAM", [](CartridgeHeader& h) { h.sramSizeCode = 0; }, true},
        {"save RAM code 1", [](CartridgeHeader& h) { h.sramSizeCode = 1; }, false},
        {"save RAM code 7", [](CartridgeHeader& h) { h.sramSizeCode = 7; }, false},
        {"save RAM code 8", [](CartridgeHeader& h) { h.sramSizeCode = 8; }, true},
        {"country 13", [](CartridgeHeader& h) { h.country = 13; }, false},
        {"country 14", [](CartridgeHeader& h) { h.country = 14; }, true},
    };
    // HiROM already has more faults (1 against 0). It loses exactly when the change gives it more
    // penalty than LoROM's 0.
    for (const Case& c : cases) {
        CartridgeHeader hi = candidate({true, 1, 0}, "HI");
        c.change(hi);
        const RomInfo info = analyseCandidates(candidate({false, 0, 0}, "LO"), hi);
        EXPECT_EQ(choseHiRom(info), !c.scores) << c.what;
    }
}

// The list holds 64 codes, leaving the 192 named ones that LicenseeTable counts.
TEST(MemoryMap, UnnamedLicenseesAreExactlyTheScoringList) {
    const uint8_t scoring[] = {0x00, 0x07, 0x1B, 0x2B, 0x36, 0x37, 0x38, 0x39, 0x3F, 0x42, 0x43,
                               0x44, 0x45, 0x48, 0x4A, 0x4E, 0x58, 0x59, 0x64, 0x65, 0x66, 0x68,
                               0x6A, 0x6C, 0x6D, 0x76, 0x77, 0x7B, 0x7D, 0x7E, 0x85, 0x89, 0x8A,
                               0x8D, 0x94, 0x98, 0x9D, 0x9F, 0xA2, 0xA6, 0xA8, 0xAB, 0xAE, 0xB7,
                               0xB8, 0xB9, 0xBE, 0xC7, 0xC9, 0xD5, 0xD7, 0xDC, 0xE3, 0xE6, 0xED,
                               0xEF, 0xF5, 0xF6, 0xF7, 0xF8, 0xFA, 0xFC, 0xFD, 0xFF};
    std::vector<uint8_t> unnamed;
    for (int code = 0; code < 256; ++code)
        if (!isNamedLicensee(uint8_t(code))) unnamed.push_back(uint8_t(code));
    EXPECT_EQ(unnamed, std::vector<uint8_t>(std::begin(scoring), std::end(scoring)));
}

// Two copies of a 0x8000-byte half make 0x10000 bytes, so 0xFFC0 repeats the header at 0x7FC0. The
// tie goes to LoROM, and 0x20 is not raised to 0x21.
TEST(MemoryMap, IdenticalCandidatesOfAMirroredImageGiveLoRom) {
    auto half = RomImageBuilder().sizeBytes(0x8000).mapMode(0x20).build();
    auto file = half;
    file.insert(file.end(), half.begin(), half.end());
    EXPECT_EQ(analyseRawImage(file, "mirror.smc").header.mapMode, 0x20);
}

// HiROM sets bit 0, so 0x00 gives 0x01. LoROM clears it, so 0x23 gives 0x22, but 0x21 and 0x31 are
// kept as stored.
TEST(MemoryMap, NormalisesTheMapModeOfTheChoice) {
    struct Case {
        bool hiRom;
        uint8_t stored;
        uint8_t expected;
    };
    const Case cases[] = {
        {false, 0x20, 0x20}, {false, 0x21, 0x21}, {false, 0x31, 0x31}, {false, 0x23, 0x22},
        {false, 0x35, 0x34}, {false, 0x30, 0x30}, {true, 0x20, 0x21},  {true, 0x30, 0x31},
        {true, 0x21, 0x21},  {true, 0x00, 0x01},
    };
    for (const Case& c : cases) {
        auto builder = RomImageBuilder().mapMode(c.stored);
        if (c.hiRom) builder.hiRom();
        EXPECT_EQ(analyse(builder).header.mapMode, c.expected)
            << (c.hiRom ? "HiROM " : "LoROM ") << int(c.stored);
    }
}

TEST(MakerCode, DecodesTheLicenseeFromTwoCharacters) {
    struct Case {
        uint8_t c0, c1;
        uint8_t licensee;
        std::string makerCode;
    };
    const Case cases[] = {
        {'1', 'G', 0x20, "1G"},
        {'A', '0', 0xA0, "A0"},
        {'0', '1', 0x01, "01"},
        {'2', 'J', 0x33, "2J"},
        {'I', 'H', 0x21, "1H"},
        {0x00, 0x00, 0x33, std::string(2, '\0')},
        {0xFF, 0xFF, 0x33, "\xFF\xFF"},
        {0x00, 'A', 0x0A, std::string(2, '\0')},  // (-48 * 16 + 10) modulo 256
        {'A', 0x00, 0x70, std::string("A\0", 2)},
        {0xFF, '0', 0xF0, std::string{'\xFF', '0'}},  // 0xFF counts as -1 - 48
    };
    for (const Case& c : cases) {
        for (bool hiRom : {false, true}) {
            auto builder = RomImageBuilder().licensee(0x33).makerCode(c.c0, c.c1);
            if (hiRom) builder.hiRom();
            const RomInfo info = analyse(builder);
            EXPECT_EQ(info.header.licensee, c.licensee) << c.makerCode << " " << hiRom;
            EXPECT_EQ(makerCodeOf(info), c.makerCode) << hiRom;
        }
    }
}

// Licensee 0x34 is left alone. Under the FX SKIING title, 8J would decode to 8 * 16 + 19 = 0x93,
// yet the licensee becomes 0x01 and the code is kept.
TEST(MakerCode, AppliesOnlyToLicensee33AndFxSkiing) {
    const RomInfo old = analyse(RomImageBuilder().licensee(0x34).makerCode("1G"));
    EXPECT_EQ(old.header.licensee, 0x34);
    EXPECT_EQ(makerCodeOf(old), std::string(2, '\0'));

    const RomInfo skiing =
        analyse(RomImageBuilder().title("FX SKIING NINTENDO 96").licensee(0x33).makerCode("8J"));
    EXPECT_EQ(skiing.header.licensee, 0x01);
    EXPECT_EQ(makerCodeOf(skiing), "8J");
}

}  // namespace
}  // namespace qvr::test
