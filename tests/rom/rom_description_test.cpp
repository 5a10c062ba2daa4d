/*
 * Checks the helpers that turn RomInfo fields into display text: licensee names, with overrides
 * chosen by maker code or title, region, ROM type, map-mode speed and bank, and ROM and save-RAM
 * sizes. Records are built directly, either through gameWith or by setting header fields, without
 * running the analysis.
 */
#include "rom/rom_description.h"

#include <gtest/gtest.h>

#include "rom/licensee_table.h"
#include "rom_test_support.h"

namespace qvr::test {
namespace {

// makerCode must hold at least two characters; the tests pass two NULs to mean no maker code.
RomInfo gameWith(uint8_t licensee, std::string makerCode, const char* title = "GAME") {
    RomInfo game;
    game.header = RomImageBuilder().title(title).licensee(licensee).cartridgeHeader();
    game.makerCode = {makerCode[0], makerCode[1]};
    return game;
}

// 192 named codes plus the 64 unnamed ones in the analysis test make all 256. Both 0x01 and 0x33
// read Nintendo, and 0xFF has no name.
TEST(LicenseeTable, HoldsEveryNameUnderItsCode) {
    int named = 0;
    for (int code = 0; code < 256; ++code) named += isNamedLicensee(uint8_t(code));
    EXPECT_EQ(named, 192);
    EXPECT_EQ(licenseeName(0x01), "Nintendo");
    EXPECT_EQ(licenseeName(0x33), "Nintendo");
    EXPECT_EQ(licenseeName(0x4F), "U.S. Gold, Ltd.");
    EXPECT_EQ(licenseeName(0x78), "T*HQ (Toy HeadQuarters) Inc.");
    EXPECT_EQ(licenseeName(0x96), "Yonezawa / S'Pal Corp.");
    EXPECT_EQ(licenseeName(0xB1), "ASCII Corp. / Activison");
    EXPECT_EQ(licenseeName(0xE4), "T&ESoft Inc.");
    EXPECT_EQ(licenseeName(0xFE), "Davidson & Associates, Inc.");
    EXPECT_EQ(licenseeName(0xFF), "");
}

// A two-NUL code, and for 0x33 a 0xFF pair, count as no maker code. 0x5C gives Electronic Arts
// only for the listed titles in capitals and only with a maker code. 0xFF names codes 01 to 05 and
// falls back to "Unknown (0xFF)". Unnamed 0xD5 needs a maker code for its name.
TEST(LicenseeText, SpecialNamesNeedAMakerCodeAndTheirCondition) {
    struct Case {
        uint8_t licensee;
        std::string makerCode;
        const char* title;
        std::string expected;
    };
    const std::string none(2, '\0');
    const Case cases[] = {
        {0x33, "2J", "GAME", "MediaWorks"},
        {0x33, none, "GAME", "Nintendo"},
        {0x33, "\xFF\xFF", "GAME", "Nintendo"},
        {0x93, none, "GAME", "BEC / Tsuburaya"},
        {0x93, "8J", "GAME", "Kadokawa Digital Entertainment"},
        {0x93, "XX", "GAME", "BEC (INTERBEC)"},
        {0xA0, "A0", "GAME", "Telenet Japan"},
        {0xA0, "A1", "GAME", "Nissin / Den'Z"},
        {0xF1, "EH", "GAME", "Right Stuff"},
        {0xF1, "E1", "GAME", "Mandingo Entertainment Inc."},
        {0x90, none, "GAME", "Takara Amusement Co., Ltd."},
        {0x90, "XX", "GAME", "Saurus"},
        {0x13, "0J", "GAME", "Mitsui Fudosan Co., Ltd. / Dentsu Inc."},
        {0x13, "0K", "GAME", "Electronic Arts"},
        {0x5C, "XX", "PGA TOUR 96", "Electronic Arts"},
        {0x5C, "XX", "URBAN STRIKE", "Electronic Arts"},
        {0x5C, "XX", "Urban Strike", "Black Pearl Software"},
        {0x5C, none, "PGA TOUR 96", "Black Pearl Software"},
        {0xC8, "XX", "Ys5EXPERT", "Falcom"},
        {0xC8, "XX", "Ys4", "KOEI"},
        {0xFF, "01", "GAME", "DTMC, Inc."},
        {0xFF, "02", "GAME", "Hiro"},
        {0xFF, "03", "GAME", "Bits"},
        {0xFF, "04", "GAME", "Wisdom Tree, Inc. (unofficial)"},
        {0xFF, "05", "GAME", "Codemasters, Ltd. (unofficial)"},
        {0xFF, "06", "GAME", "Unknown (0xFF)"},
        {0xFF, none, "GAME", "Unknown (0xFF)"},
        {0x0A, "XX", "GAME", "Jaleco"},
        {0xD5, none, "GAME", "Unknown (0xD5)"},
        {0xD5, "XX", "GAME", "Marigul Management Inc."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(licenseeText(gameWith(c.licensee, c.makerCode, c.title)), c.expected)
            << std::hex << int(c.licensee) << " " << c.makerCode;
}

// Codes 0 to 13 are named, and 14 and above share one invalid text.
TEST(RegionText, NamesFourteenRegions) {
    EXPECT_EQ(regionText(0), "Japan (NTSC)");
    EXPECT_EQ(regionText(2), "Europe, Australia, Oceania & Asia (PAL)");
    EXPECT_EQ(regionText(9), "Germany, Austria & Switzerland (PAL)");
    EXPECT_EQ(regionText(13), "Korea (PAL)");
    EXPECT_EQ(regionText(14), "Invalid region code");
    EXPECT_EQ(regionText(255), "Invalid region code");
}

// Several codes share a text, as 0x34 and 0x35 do. Unknown codes show as two upper-case hex
// digits.
TEST(TypeText, NamesKnownTypesAndShowsOthersInHex) {
    EXPECT_EQ(typeText(0x00), "ROM only");
    EXPECT_EQ(typeText(0x06), "Sufami Turbo ROM");
    EXPECT_EQ(typeText(0x07), "Broadcast Satellaview ROM");
    EXPECT_EQ(typeText(0x34), "ROM, RAM, Save RAM and SA-1 chip");
    EXPECT_EQ(typeText(0x35), "ROM, RAM, Save RAM and SA-1 chip");
    EXPECT_EQ(typeText(0x55), "ROM, Save RAM and S-RTC chip");
    EXPECT_EQ(typeText(0xE5), "BS-X OpSys ROM, RAM and Save RAM");
    EXPECT_EQ(typeText(0xF5), "ROM and SPC7110 chip");
    EXPECT_EQ(typeText(0xF9), "ROM and SPC7110 chip");
    EXPECT_EQ(typeText(0x08), "Unknown (0x08)");
    EXPECT_EQ(typeText(0xAB), "Unknown (0xAB)");
}

// 0x10 reads SlowROM while 0x30 reads FastROM, so bit 0x10 alone does not make FastROM. Bit 0
// picks HiROM in every case here.
TEST(MapModeText, ReadsSpeedAndBankBits) {
    struct Case {
        uint8_t mapMode;
        const char* speed;
        const char* bank;
    };
    const Case cases[] = {
        {0x20, "SlowROM (200ns)", "LoROM (32Kb banks)"},
        {0x21, "SlowROM (200ns)", "HiROM (64Kb banks)"},
        {0x30, "FastROM (120ns)", "LoROM (32Kb banks)"},
        {0x31, "FastROM (120ns)", "HiROM (64Kb banks)"},
        {0x10, "SlowROM (200ns)", "LoROM (32Kb banks)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speedText(c.mapMode), c.speed) << int(c.mapMode);
        EXPECT_EQ(bankText(c.mapMode), c.bank) << int(c.mapMode);
    }
}

// ROM codes 7 to 13 give 1 << (code - 7) megabits, so 0x0A gives 8. A differing actual size is
// appended, and it is always shown for an invalid code. Save RAM is 1 << (code + 3) kilobits, so
// code 3 gives 64, or 8 kilobytes. Code 0 means none and 8 or more is invalid. Type 0x06 shows the
// actual size, and type 0x07 shows the actual size with no save RAM.
TEST(SizeText, ReadsRomAndSaveRamCodes) {
    struct Case {
        uint8_t romType, romSizeCode, sramSizeCode, sizeMegabits;
        const char* rom;
        const char* sram;
    };
    const Case cases[] = {
        {0x02, 0x0A, 3, 8, "8 MegaBits", "64 KiloBits (8 KiloBytes)"},
        {0x02, 0x0A, 0, 12, "8 MegaBits (Actual - 12 MegaBits)", "None"},
        {0x02, 0x07, 1, 1, "1 MegaBits", "16 KiloBits (2 KiloBytes)"},
        {0x02, 0x0D, 7, 64, "64 MegaBits", "1024 KiloBits (128 KiloBytes)"},
        {0x02, 0x20, 9, 24, "Invalid size (Actual - 24 MegaBits)", "Invalid size"},
        {0x02, 0x06, 8, 0, "Invalid size (Actual - 0 MegaBits)", "Invalid size"},
        {0x06, 0x20, 3, 4, "4 MegaBits", "64 KiloBits (8 KiloBytes)"},
        {0x07, 0x0A, 3, 8, "8 MegaBits", "None"},
        {0x07, 0x0A, 9, 7, "7 MegaBits", "None"},
    };
    for (const Case& c : cases) {
        RomInfo game;
        game.header.romType = c.romType;
        game.header.romSizeCode = c.romSizeCode;
        game.header.sramSizeCode = c.sramSizeCode;
        game.sizeMegabits = c.sizeMegabits;
        EXPECT_EQ(romSizeText(game), c.rom) << int(c.romSizeCode);
        EXPECT_EQ(sramSizeText(game), c.sram) << int(c.sramSizeCode);
    }
}

}  // namespace
}  // namespace qvr::test
