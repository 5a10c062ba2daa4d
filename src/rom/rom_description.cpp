/*
 * Turns an analysed RomInfo into display text for each header field: publisher, region, chip set,
 * ROM speed, bank layout, ROM size and save-RAM size. The publisher text comes from up to three
 * sources. A special-rule table is tried first, and only when the cartridge carries a maker code.
 * Then the general licensee table is used. Last comes a hex "Unknown" text. The other functions
 * are table lookups or bit tests on a single header byte. The size texts decode the header's
 * power-of-two size codes and set them against the megabit size the analysis measured.
 */
#include "rom/rom_description.h"

#include <array>
#include <string_view>

#include "rom/byte_match.h"
#include "rom/format_text.h"
#include "rom/licensee_table.h"

namespace qvr {
namespace {

// A name that a licensee code takes when the cartridge carries a maker code. An empty
// makerCode or titlePrefix means any; rules for one code are tried in order.
struct SpecialLicensee {
    // Compared with the header's licensee after the analysis' corrections, which may already have
    // replaced 0x33 with a value built from the maker code.
    uint8_t licensee;
    // When non-empty, this must hold two characters, because applies reads indexes 0 and 1 and
    // compares them with RomInfo::makerCode.
    std::string_view makerCode;
    std::string_view titlePrefix;
    std::string_view name;
};

// The first rule that applies wins, so a code's rule with a maker code must come before that
// code's catch-all. For example, licensee 0x93 with maker code "8J" gives "Kadokawa Digital
// Entertainment", and any other maker code falls through to "BEC (INTERBEC)".
constexpr SpecialLicensee kSpecialLicensees[] = {
    {0x0D, "", "", "Micronet"},
    {0x10, "", "", "SHOUEi System"},
    {0x11, "", "", "StarFish Inc."},
    {0x13, "0J", "", "Mitsui Fudosan Co., Ltd. / Dentsu Inc."},
    {0x1D, "", "", "Japan Clary Business"},
    {0x20, "1G", "", "Rumic Soft"},
    {0x21, "1H", "", "Yojigen"},
    {0x2F, "", "", "System Sacom Corp."},
    {0x30, "2G", "", "Poppo"},
    {0x31, "2H", "", "UBI Soft Entertainment Software"},
    {0x33, "2J", "", "MediaWorks"},
    {0x50, "", "", "Playmates Interactive Ent. Inc."},
    {0x53, "", "", "Fox Interactive"},
    {0x54, "4K", "", "Time Warner Interactive Inc."},
    {0x56, "4M", "", "GTE Interactive Media"},
    {0x5A, "4Q", "", "Disney Interactive"},
    {0x5C, "", "PGA TOUR 96", "Electronic Arts"},
    {0x5C, "", "URBAN STRIKE", "Electronic Arts"},
    {0x5D, "", "", "Williams Entertainment Inc."},
    {0x5E, "", "", "Advanced Productions Inc."},
    {0x72, "", "", "JVC Musical Industries, Inc."},
    {0x90, "", "", "Saurus"},
    {0x91, "8H", "", "TNN"},
    {0x93, "8J", "", "Kadokawa Digital Entertainment"},
    {0x93, "", "", "BEC (INTERBEC)"},
    {0xA0, "A0", "", "Telenet Japan"},
    {0xA0, "", "", "Nissin / Den'Z"},
    {0xA1, "", "", "Bottom Up"},
    {0xA3, "", "", "TGL (Technical Group Laboratory)"},
    {0xA4, "9K", "", "Nihon Syscom Co., Ltd."},
    {0xB0, "", "", "Media Rings Corp."},
    {0xB1, "AH", "", "J-Wing"},
    {0xB3, "", "", "Pioneer LDC. Inc."},
    {0xB4, "AK", "", "KID"},
    {0xC0, "BG", "", "Magical Company"},
    {0xC1, "", "", "Visco Corp."},
    {0xC3, "BJ", "", "Compile"},
    {0xC8, "", "Ys5EXPERT", "Falcom"},
    {0xCB, "", "", "Vap Inc."},
    {0xCE, "", "", "Turner Home Entertainment"},
    {0xCF, "", "", "Angel"},
    {0xD0, "", "", "Yumedia"},
    {0xD1, "", "", "Outrigger"},
    {0xD3, "", "", "Boss Communications"},
    {0xD4, "CK", "", "Axela"},
    {0xD5, "", "", "Marigul Management Inc."},
    {0xE1, "", "", "Gaps Inc."},
    {0xE4, "DK", "", "Kodansha"},
    {0xF0, "", "", "ChatNoir"},
    {0xF1, "EH", "", "Right Stuff"},
    {0xF1, "", "", "Mandingo Entertainment Inc."},
    // The unofficial and odd cartridges the analysis marks with maker codes "01" to "05".
    {0xFF, "01", "", "DTMC, Inc."},
    {0xFF, "02", "", "Hiro"},
    {0xFF, "03", "", "Bits"},
    {0xFF, "04", "", "Wisdom Tree, Inc. (unofficial)"},
    {0xFF, "05", "", "Codemasters, Ltd. (unofficial)"},
};

// A rule matches on three tests in turn: exact licensee, then both maker-code characters, then the
// title prefix. For example, licensee 0xA0 with maker code "A0" matches "Telenet Japan". With
// maker code "12", the first 0xA0 rule fails on the maker code and the empty-code rule after it
// gives "Nissin / Den'Z".
bool applies(const SpecialLicensee& rule, const RomInfo& game) {
    if (rule.licensee != game.header.licensee) return false;
    if (!rule.makerCode.empty() &&
        (rule.makerCode[0] != game.makerCode[0] || rule.makerCode[1] != game.makerCode[1]))
        return false;
    return rule.titlePrefix.empty() || titleStartsWith(game.header, rule.titlePrefix);
}

std::string_view specialLicenseeName(const RomInfo& game) {
    // The analysis clears the maker code and sets it only through the known-cartridge rules or for
    // licensee 0x33, so a zero first character means "no maker code". In that case none of these
    // rules is tried, not even those with an empty makerCode.
    if (game.makerCode[0] == 0) return {};
    for (const SpecialLicensee& rule : kSpecialLicensees)
        if (applies(rule, game)) return rule.name;
    // An empty view tells licenseeText to fall back to the general table.
    return {};
}

// Indexed by the header's country byte. Its 14 entries match the analysis, which penalises any
// country above 13.
constexpr std::array<std::string_view, 14> kRegionNames = {
    "Japan (NTSC)",
    "USA (NTSC)",
    "Europe, Australia, Oceania & Asia (PAL)",
    "Sweden (PAL)",
    "Finland (PAL)",
    "Denmark (PAL)",
    "France (PAL)",
    "Holland (PAL)",
    "Spain (PAL)",
    "Germany, Austria & Switzerland (PAL)",
    "Italy (PAL)",
    "Hong Kong & China (PAL)",
    "Indonesia (PAL)",
    "Korea (PAL)",
};

struct CartridgeType {
    uint8_t romType;
    std::string_view text;
};

// Searched linearly for an exact romType. Entries 0x06 and 0x07 are not in the analysis' plausible
// set. 0x07 is the type the analysis gives Satellaview images.
constexpr CartridgeType kCartridgeTypes[] = {
    {0x00, "ROM only"},
    {0x01, "ROM and RAM"},
    {0x02, "ROM and Save RAM"},
    {0x03, "ROM and DSP1 chip"},
    {0x04, "ROM, RAM and DSP1 chip"},
    {0x05, "ROM, Save RAM and DSP1 chip"},
    {0x06, "Sufami Turbo ROM"},
    {0x07, "Broadcast Satellaview ROM"},
    {0x13, "ROM and Super FX chip"},
    {0x14, "ROM, RAM and Super FX chip"},
    {0x15, "ROM and Super FX2 chip"},
    {0x1A, "ROM, RAM and Super FX2 chip"},
    {0x25, "ROM, Save RAM and OBC1 chip"},
    {0x34, "ROM, RAM, Save RAM and SA-1 chip"},
    {0x35, "ROM, RAM, Save RAM and SA-1 chip"},
    {0x43, "ROM and S-DD1 chip"},
    {0x45, "ROM, Save RAM and S-DD1 chip"},
    {0x55, "ROM, Save RAM and S-RTC chip"},
    {0xE3, "ROM, RAM and GameBoy data"},
    {0xE5, "BS-X OpSys ROM, RAM and Save RAM"},
    {0xF3, "ROM and C4 chip"},
    {0xF5, "ROM and SPC7110 chip"},
    {0xF6, "ROM and DSP2 chip"},
    {0xF9, "ROM and SPC7110 chip"},
};

constexpr uint8_t kSufamiTurboType = 0x06;
constexpr uint8_t kSatellaviewType = 0x07;

}  // namespace

// For example, licensee 0x07 with no maker code finds no special name and an empty general name,
// so the result is "Unknown (0x07)".
std::string licenseeText(const RomInfo& game) {
    std::string_view name = specialLicenseeName(game);
    if (name.empty()) name = licenseeName(game.header.licensee);
    if (name.empty()) return formatText("Unknown (0x%02X)", game.header.licensee);
    return std::string(name);
}

std::string regionText(uint8_t country) {
    if (country < kRegionNames.size()) return std::string(kRegionNames[country]);
    return "Invalid region code";
}

std::string typeText(uint8_t romType) {
    for (const CartridgeType& type : kCartridgeTypes)
        if (type.romType == romType) return std::string(type.text);
    return formatText("Unknown (0x%02X)", romType);
}

std::string speedText(uint8_t mapMode) {
    // Both bits 4 and 5 must be set for FastROM: 0x31 and 0x30 give FastROM, 0x21 gives SlowROM.
    return (mapMode & 0x30) == 0x30 ? "FastROM (120ns)" : "SlowROM (200ns)";
}

std::string bankText(uint8_t mapMode) {
    // The analysis sets bit 0 for every HiROM choice and clears it for LoROM except 0x21 and 0x31,
    // so those two LoROM modes show as HiROM here.
    return (mapMode & 0x01) ? "HiROM (64Kb banks)" : "LoROM (32Kb banks)";
}

std::string romSizeText(const RomInfo& game) {
    const CartridgeHeader& header = game.header;
    const int actual = game.sizeMegabits;
    // Sufami Turbo and Satellaview headers are not checked against a declared size; only the
    // measured size, rounded up to whole megabits, is shown.
    if (header.romType == kSufamiTurboType || header.romType == kSatellaviewType)
        return formatText("%d MegaBits", actual);
    if (header.romSizeCode < 7 || header.romSizeCode > 13)
        return formatText("Invalid size (Actual - %d MegaBits)", actual);
    // Codes 7 to 13 give 1 to 64 megabits. For example, code 10 gives 8 megabits, and a measured
    // size of 12 then reads "8 MegaBits (Actual - 12 MegaBits)".
    const int declared = 1 << (header.romSizeCode - 7);
    std::string text = formatText("%d MegaBits", declared);
    if (declared != actual) text += formatText(" (Actual - %d MegaBits)", actual);
    return text;
}

std::string sramSizeText(const RomInfo& game) {
    const CartridgeHeader& header = game.header;
    // A Satellaview type shows "None" whatever its size code.
    if (header.sramSizeCode == 0 || header.romType == kSatellaviewType) return "None";
    if (header.sramSizeCode > 7) return "Invalid size";
    // Codes 1 to 7 give 16 to 1024 kilobits. For example, code 3 gives 64 kilobits, shown as 8
    // kilobytes.
    const int kilobits = 1 << (header.sramSizeCode + 3);
    return formatText("%d KiloBits (%d KiloBytes)", kilobits, kilobits / 8);
}

}  // namespace qvr
