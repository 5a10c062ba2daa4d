#pragma once
// The facts of one game in words, in the order the information panel and the report show
// them: title, licensee, sizes, header, speed, bank, type, ROM and save-RAM sizes, country,
// version, checksum and CRC. The panel shows all but the CRC.
#include <array>
#include <string>
#include <string_view>

#include "model/rom_info.h"

namespace qvr {

inline constexpr size_t kGameFactCount = 14;
inline constexpr size_t kPanelFactCount = 13;

// The report's labels; a blank and the value follow each.
inline constexpr std::array<std::string_view, kGameFactCount> kReportLabels = {
    "ROM Name   :", "License    :", "File Size  :", "Compressed :", "Header     :",
    "ROM Speed  :", "Bank Size  :", "ROM Type   :", "ROM Size   :", "SRAM Size  :",
    "Country    :", "Version    :", "Checksum   :", "CRC        :"};

// The panel's fixed legend, beside its values.
inline constexpr std::array<std::string_view, kPanelFactCount> kPanelLabels = {
    "ROM Name: ",  "License: ",   "File Size: ", "Compressed: ", "Header: ",
    "ROM Speed: ", "Bank Size: ", "ROM Type: ",  "ROM Size: ",   "SRAM Size: ",
    "Country: ",   "Version: ",   "Checksum: "};

std::array<std::string, kGameFactCount> gameFactValues(const RomInfo& game);

// True when the computed checksum equals the one the header states.
inline bool checksumMatches(const RomInfo& game) {
    return game.computedChecksum == game.header.checksum;
}

}  // namespace qvr
