#include "rom/known_cartridges.h"

#include <string_view>

#include "rom/byte_match.h"

namespace qvr {
namespace {

using namespace std::string_view_literals;

// Cartridges whose real header lies far into the image, beyond both candidates.
constexpr size_t kDeepLoRomHeaderOffset = 0x207FC0;
constexpr size_t kDeepHiRomHeaderOffset = 0x40FFC0;

struct RuleState {
    const KnownCartridgeInput& input;
    WorkingHeader& working;
    std::array<char, 2>& makerCode;

    CartridgeHeader& header() { return working.header; }
    bool titleIs(std::string_view prefix) const { return titleStartsWith(working.header, prefix); }
    bool imageHas(size_t offset, std::string_view bytes) const {
        return bytesStartWith(input.image + offset, bytes);
    }
    void setMakerCode(const char (&code)[3]) { makerCode = {code[0], code[1]}; }
    // Takes the raw header at `offset` (no title clean-up) with its maker code before it.
    void moveTo(size_t offset) {
        working.header = CartridgeHeader::fromBytes(input.image + offset);
        working.makerCodeOffset = offset - kMakerCodeDistance;
    }
};

void dropHiRomBit(CartridgeHeader& header) {
    if (header.mapMode & 1) header.mapMode -= 1;
}

// Sufami Turbo add-on cartridges: Bandai's adaptor and its games.
bool sufamiTurbo(RuleState& s) {
    if (!s.titleIs("ADD-ON BASE CASSETE") && !s.titleIs("CAR RANGER")) return false;
    s.header().licensee = 0xB2;
    s.header().romType = 0x06;
    return true;
}

// American releases by DTMC, whose headers carry no usable licensee.
bool dtmcReleases(RuleState& s) {
    const bool dtmcTitle = s.titleIs("ADV. OF DR. FRANKEN") || s.titleIs("California Games II") ||
                           s.titleIs("FIRE_STRIKER...DTMC..") || s.titleIs("LESTER THE UNLIKELY") ||
                           s.titleIs("RANMA 1/2");
    if (!dtmcTitle || s.header().country != 1) return false;
    s.header().licensee = 0xFF;
    s.setMakerCode("01");
    return true;
}

// Large LoROM games whose real header lies beyond the first 2 MB.
bool deepLoRomHeader(RuleState& s) {
    if (!s.imageHas(kDeepLoRomHeaderOffset, "WIZARDRY GAIDEN 4") &&
        !s.imageHas(kDeepLoRomHeaderOffset, "DERBY STALLION 96"))
        return false;
    s.moveTo(kDeepLoRomHeaderOffset);
    dropHiRomBit(s.header());
    return true;
}

// The OBC1 chip is not declared in this game's header.
bool metalCombat(RuleState& s) {
    if (!s.titleIs("METAL COMBAT")) return false;
    s.header().romType = 0x25;
    return true;
}

// A HiROM game whose header claims LoROM.
bool honkakuhaIgo(RuleState& s) {
    if (!s.titleIs("HONKAKUHA IGO GOSEI")) return false;
    s.header().mapMode |= 1;
    return true;
}

bool dungeonMaster(RuleState& s) {
    if (!s.titleIs("DUNGEON MASTER")) return false;
    s.header().licensee = 0xAA;
    return true;
}

bool finalFight3(RuleState& s) {
    if (!s.titleIs("FINAL FIGHT 3")) return false;
    s.header().licensee = 0x08;
    return true;
}

bool superLinearball(RuleState& s) {
    if (!s.titleIs("SUPER LINEARBALL HIRO")) return false;
    s.header().licensee = 0xFF;
    s.setMakerCode("02");
    return true;
}

// A large HiROM game whose real header lies beyond the first 4 MB.
bool deepHiRomHeader(RuleState& s) {
    if (!s.imageHas(kDeepHiRomHeaderOffset, "DAIKAIJYUMONOGATARI2")) return false;
    s.moveTo(kDeepHiRomHeaderOffset);
    s.header().mapMode |= 1;
    return true;
}

// Titles "SFX " followed by half-width katakana get the maker code "XX".
bool superFxKatakana(RuleState& s) {
    if (!s.titleIs("SFX ") || !s.imageHas(s.input.chosenHeaderOffset + 4, "\xD6\xBA\xD4\xCF"sv))
        return false;
    s.setMakerCode("XX");
    return true;
}

bool ranmaRpg(RuleState& s) {
    if (!s.titleIs("Ranma RPG")) return false;
    s.header().licensee = 0x20;
    s.setMakerCode("1G");
    return true;
}

bool genocide2(RuleState& s) {
    if (!s.titleIs("GENOCIDE II") || s.header().licensee != 0) return false;
    s.header().licensee = 0xFF;
    s.setMakerCode("03");
    return true;
}

// A cartridge recognised by this pattern in its LoROM header area is LoROM, whatever the
// vote said.
bool patternedLoRom(RuleState& s) {
    if (!s.imageHas(kLoRomHeaderOffset,
                    "\xDF\x55\x55\x7D\x75\x5F\xFF\xD5\xDF\xDD\x77\xF5\xF5\xFF\xDD\x57"sv))
        return false;
    s.header() = s.input.cleanedLoRom;
    dropHiRomBit(s.header());
    return true;
}

// Wisdom Tree's unlicensed games, recognised by the code just before the HiROM header.
bool wisdomTree(RuleState& s) {
    if (!s.imageHas(kHiRomHeaderOffset - kMakerCodeDistance,
                    "\xC0\x18\xFB\x5C\x6E\xFD\xC0\x18\xFB"sv))
        return false;
    s.header().licensee = 0xFF;
    s.header().country = 1;
    s.setMakerCode("04");
    return true;
}

// Codemasters' unlicensed cheat cartridge.
bool gameGenie(RuleState& s) {
    if (!s.titleIs("Game Genie")) return false;
    s.header().licensee = 0xFF;
    s.setMakerCode("05");
    return true;
}

using Rule = bool (*)(RuleState&);
constexpr Rule kRules[] = {
    sufamiTurbo,   dtmcReleases, deepLoRomHeader, metalCombat,     honkakuhaIgo,
    dungeonMaster, finalFight3,  superLinearball, deepHiRomHeader, superFxKatakana,
    ranmaRpg,      genocide2,    patternedLoRom,  wisdomTree,      gameGenie,
};

}  // namespace

void applyKnownCartridgeRules(const KnownCartridgeInput& input, WorkingHeader& working,
                              std::array<char, 2>& makerCode) {
    RuleState state{input, working, makerCode};
    for (Rule rule : kRules)
        if (rule(state)) return;
}

}  // namespace qvr
