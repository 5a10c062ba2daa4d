#pragma once
// The facts of a RomInfo in words: licensee, region, cartridge type, speed, bank size, ROM and
// save-RAM sizes. Each returns one line without its line end.
#include <cstdint>
#include <string>

#include "model/rom_info.h"

namespace qvr {

// The special name the maker code selects when there is one, else the licensee table's name,
// else "Unknown (0x%02X)".
std::string licenseeText(const RomInfo& game);
std::string regionText(uint8_t country);
std::string typeText(uint8_t romType);
std::string speedText(uint8_t mapMode);
std::string bankText(uint8_t mapMode);
std::string romSizeText(const RomInfo& game);
std::string sramSizeText(const RomInfo& game);

}  // namespace qvr
