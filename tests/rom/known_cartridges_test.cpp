/*
 * Tests the table of corrections that analyse applies to particular cartridges after reading a
 * header. Each case builds an image, picked out by title, by a deep second header or by a byte
 * pattern, then checks licensee, ROM type, maker code, map mode and country. The first rule that
 * applies ends the search, so a later rule is reached only when every earlier one passes on the
 * image. A deep header replaces the header read first and keeps its title uncleaned, and a
 * patterned LoROM header area overrides a HiROM choice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rom/rom_analysis.h"
#include "rom_test_support.h"

namespace qvr::test {
namespace {

// The maker code expected when no rule sets one.
const std::string kNoCode(2, '\0');

// The header fields each case checks after analysis; the loop compares them one by one.
struct Expected {
    uint8_t licensee;
    uint8_t romType;
    std::string makerCode;
    uint8_t mapMode;
    uint8_t country;
};

// The defaults of the builder, as the analysis leaves them for an ordinary LoROM cartridge.
const Expected kUnchanged{0x01, 0x02, kNoCode, 0x20, 1};

// Builds a full header to plant deep in a large image. The title is padded with 0x81 bytes and the
// ROM type set to 0x35, so a case can tell the deep header's fields from the builder's.
CartridgeHeader deepHeader(const char* title, uint8_t mapMode, uint8_t licensee) {
    CartridgeHeader h = RomImageBuilder().cartridgeHeader();
    h.title.fill(0x81);  // kept as they are: the deep headers get no title clean-up
    for (size_t i = 0; title[i]; ++i) h.title[i] = uint8_t(title[i]);
    h.mapMode = mapMode;
    h.licensee = licensee;
    h.romType = 0x35;
    return h;
}

TEST(KnownCartridges, EachRuleCorrectsItsCartridge) {
    struct Case {
        const char* what;
        std::function<RomImageBuilder()> image;
        Expected expected;
    };
    // Gives each case a generator of a default image that differs only in its title, so every run
    // starts from a fresh builder.
    auto titled = [](const char* title) {
        return [title] { return RomImageBuilder().title(title); };
    };
    const Case cases[] = {
        {"1 Sufami Turbo adaptor", titled("ADD-ON BASE CASSETE"), {0xB2, 0x06, kNoCode, 0x20, 1}},
        {"1 Sufami Turbo game", titled("CAR RANGER"), {0xB2, 0x06, kNoCode, 0x20, 1}},
        {"2 DTMC", titled("ADV. OF DR. FRANKEN"), {0xFF, 0x02, "01", 0x20, 1}},
        {"2 DTMC", titled("California Games II"), {0xFF, 0x02, "01", 0x20, 1}},
        {"2 DTMC", titled("FIRE_STRIKER...DTMC.."), {0xFF, 0x02, "01", 0x20, 1}},
        {"2 DTMC", titled("LESTER THE UNLIKELY"), {0xFF, 0x02, "01", 0x20, 1}},
        {"2 DTMC", titled("RANMA 1/2"), {0xFF, 0x02, "01", 0x20, 1}},
        {"2 outside the USA",
         [] { return RomImageBuilder().title("RANMA 1/2").country(0); },
         {0x01, 0x02, kNoCode, 0x20, 0}},
        {"3 deep LoROM header",
         [] {
             // The deep header sits at 0x207FC0 in a 0x280000-byte image, with two characters 16
             // bytes before it. With licensee 0x33 those become maker code B1 and licensee 0xB1,
             // and map mode 0x31 comes out as 0x30.
             return RomImageBuilder()
                 .sizeBytes(0x280000)
                 .bytesAt(0x207FC0, headerBytes(deepHeader("DERBY STALLION 96", 0x31, 0x33)))
                 .bytesAt(0x207FB0, "B1");
         },
         {0xB1, 0x35, "B1", 0x30, 1}},
        {"3 after rule 2 passed on",
         [] {
             // Country 0 keeps rule 2 from applying, so the deep header is read. Its licensee 0x01
             // leaves the maker code unset, and its map mode 0x21 comes out as 0x20.
             return RomImageBuilder()
                 .title("RANMA 1/2")
                 .country(0)
                 .sizeBytes(0x280000)
                 .bytesAt(0x207FC0, headerBytes(deepHeader("WIZARDRY GAIDEN 4", 0x21, 0x01)));
         },
         {0x01, 0x35, kNoCode, 0x20, 1}},
        {"4 OBC1", titled("METAL COMBAT"), {0x01, 0x25, kNoCode, 0x20, 1}},
        {"5 HiROM bit", titled("HONKAKUHA IGO GOSEI"), {0x01, 0x02, kNoCode, 0x21, 1}},
        {"6", titled("DUNGEON MASTER"), {0xAA, 0x02, kNoCode, 0x20, 1}},
        {"7", titled("FINAL FIGHT 3"), {0x08, 0x02, kNoCode, 0x20, 1}},
        {"8", titled("SUPER LINEARBALL HIRO"), {0xFF, 0x02, "02", 0x20, 1}},
        {"9 deep HiROM header",
         [] {
             // The HiROM counterpart sits at 0x40FFC0 in a 0x420000-byte image: maker A0 gives
             // licensee 0xA0, and map mode 0x20 comes out as 0x21.
             return RomImageBuilder()
                 .sizeBytes(0x420000)
                 .bytesAt(0x40FFC0, headerBytes(deepHeader("DAIKAIJYUMONOGATARI2", 0x20, 0x33)))
                 .bytesAt(0x40FFB0, "A0");
         },
         {0xA0, 0x35, "A0", 0x21, 1}},
        {"10 SFX with katakana",
         [] { return RomImageBuilder().title("SFX ").bytesAt(0x7FC4, "\xD6\xBA\xD4\xCF"); },
         {0x01, 0x02, "XX", 0x20, 1}},
        {"10 SFX with katakana, HiROM",
         [] { return RomImageBuilder().hiRom().title("SFX ").bytesAt(0xFFC4, "\xD6\xBA\xD4\xCF"); },
         {0x01, 0x02, "XX", 0x21, 1}},
        {"10 SFX without katakana", titled("SFX GAME"), kUnchanged},
        {"11", titled("Ranma RPG"), {0x20, 0x02, "1G", 0x20, 1}},
        {"12 licensee 0",
         [] { return RomImageBuilder().title("GENOCIDE II").licensee(0); },
         {0xFF, 0x02, "03", 0x20, 1}},
        {"12 other licensee", titled("GENOCIDE II"), kUnchanged},
        {"14 Wisdom Tree",
         [] {
             // Country 2 plus nine bytes at 0xFFB0 set licensee 0xFF and maker code 04, and the
             // country ends as 1.
             return RomImageBuilder().country(2).bytesAt(0xFFB0,
                                                         "\xC0\x18\xFB\x5C\x6E\xFD\xC0\x18\xFB");
         },
         {0xFF, 0x02, "04", 0x20, 1}},
        {"15", titled("Game Genie"), {0xFF, 0x02, "05", 0x20, 1}},
        {"titles compare case-sensitively", titled("Metal Combat"), kUnchanged},
        {"the first rule that applies ends the list",
         [] {
             // METAL COMBAT meets rule 4 first, so the same bytes and country 2 that trigger rule
             // 14 above change nothing else, and the country stays 2.
             return RomImageBuilder()
                 .title("METAL COMBAT")
                 .country(2)
                 .bytesAt(0xFFB0, "\xC0\x18\xFB\x5C\x6E\xFD\xC0\x18\xFB");
         },
         {0x01, 0x25, kNoCode, 0x20, 2}},
    };
    for (const Case& c : cases) {
        const RomInfo info = analyse(c.image());
        EXPECT_EQ(info.header.licensee, c.expected.licensee) << c.what;
        EXPECT_EQ(info.header.romType, c.expected.romType) << c.what;
        EXPECT_EQ(makerCodeOf(info), c.expected.makerCode) << c.what;
        EXPECT_EQ(info.header.mapMode, c.expected.mapMode) << c.what;
        EXPECT_EQ(info.header.country, c.expected.country) << c.what;
    }
}

// Seventeen title characters followed by four 0x81 pad bytes show that a deep header's title is
// neither trimmed nor cleaned.
TEST(KnownCartridges, DeepHeadersAreTakenRaw) {
    const RomInfo info = analyse(RomImageBuilder().sizeBytes(0x280000).bytesAt(
        0x207FC0, headerBytes(deepHeader("WIZARDRY GAIDEN 4", 0x20, 0x01))));
    EXPECT_EQ(titleOf(info.header), "WIZARDRY GAIDEN 4\x81\x81\x81\x81");
}

// The LoROM header area holds a known pattern: the LoROM candidate is taken, cleaned, even
// though HiROM won the vote, and its HiROM bit is dropped even from 0x21.
TEST(KnownCartridges, PatternedLoRomAreaOverridesAHiRomChoice) {
    // The LoROM header claims map mode 0x21, and its title starts with the pattern bytes.
    CartridgeHeader lo = RomImageBuilder().mapMode(0x21).cartridgeHeader();
    const std::string pattern = "\xDF\x55\x55\x7D\x75\x5F\xFF\xD5\xDF\xDD\x77\xF5\xF5\xFF\xDD\x57";
    std::copy(pattern.begin(), pattern.end(), lo.title.begin());
    lo.checksum = lo.checksumComplement = 0;  // only HiROM's pair is valid: HiROM wins
    const CartridgeHeader hi = RomImageBuilder().title("HIGH").cartridgeHeader();
    const RomInfo info = analyse(RomImageBuilder()
                                     .noHeader()
                                     .bytesAt(0x7FC0, headerBytes(lo))
                                     .bytesAt(0xFFC0, headerBytes(hi)));
    // Only the first 16 title characters, the patterned part, are checked after clean-up, and the
    // map mode has lost its low bit.
    EXPECT_EQ(titleOf(info.header).substr(0, 16), " UU}u_    w    W");
    EXPECT_EQ(info.header.mapMode, 0x20);
}

}  // namespace
}  // namespace qvr::test
