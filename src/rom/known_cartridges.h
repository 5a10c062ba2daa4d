#pragma once
// Corrections for cartridges whose headers are known to mislead the analysis, and the state
// they work on.
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/cartridge_header.h"

namespace qvr {

// The header being built (W) and where its two maker-code bytes lie in the image (M).
struct WorkingHeader {
    CartridgeHeader header;
    size_t makerCodeOffset = 0;
};

// What the corrections look at besides the working header.
struct KnownCartridgeInput {
    const uint8_t* image;          // first byte after any copier header
    size_t chosenHeaderOffset;     // 0x7FC0 (LoROM) or 0xFFC0 (HiROM)
    CartridgeHeader cleanedLoRom;  // the LoROM candidate after the title clean-up
};

// Tries the known-cartridge rules in order; the first that applies changes `working` and/or
// `makerCode` and ends the list.
void applyKnownCartridgeRules(const KnownCartridgeInput& input, WorkingHeader& working,
                              std::array<char, 2>& makerCode);

// Image offsets of the two header candidates, and the maker code 16 bytes before a title.
inline constexpr size_t kLoRomHeaderOffset = 0x7FC0;
inline constexpr size_t kHiRomHeaderOffset = 0xFFC0;
inline constexpr size_t kMakerCodeDistance = 16;

}  // namespace qvr
