#pragma once
// One game image: what the scan found and what the analysis decoded. The game database
// stores its 72-byte form with the four reference slots zeroed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/cartridge_header.h"
#include "model/game_options.h"

namespace qvr {

struct RomInfo {
    std::array<char, 2> makerCode{};  // two ASCII characters or two zero bytes
    std::string fileName;             // file on disk (zip, compressed file or raw image)
    std::string memberName;           // name inside an archive; empty = absent
    std::string subfolder;            // relative to the ROM folder, '/' separated; empty = absent
    uint32_t imageSize = 0;           // bytes including any copier header
    uint32_t storedSize = 0;          // compressed bytes on disk; 0 for raw images
    uint16_t computedChecksum = 0;
    uint32_t imageCrc = 0;  // CRC-32 without the copier header
    uint8_t hasCopierHeader = 0;
    uint8_t isCompressed = 0;
    uint8_t sizeMegabits = 0;
    CartridgeHeader header;
    std::unique_ptr<GameOptions> options;  // the game's own options, absent when none

    static constexpr size_t kStoredSize = 72;

    // A game is Japanese when its country code is 0.
    bool isJapanese() const { return header.country == 0; }
    bool hasMemberName() const { return !memberName.empty(); }
    bool hasSubfolder() const { return !subfolder.empty(); }

    // The 72 stored bytes; reference slots (4, 8, 12, 68) are written as 0.
    void toStoredBytes(uint8_t* out) const;
    // Fills the non-reference fields from 72 stored bytes; texts and options are untouched.
    void fromStoredBytes(const uint8_t* in);
};

// The game's ROM file: the ROM folder, the game's subfolder when it has one, and its file name.
inline std::string romFilePath(const RomInfo& game, const std::string& romPath) {
    if (game.hasSubfolder()) return romPath + "/" + game.subfolder + "/" + game.fileName;
    return romPath + "/" + game.fileName;
}

inline void RomInfo::toStoredBytes(uint8_t* out) const {
    for (size_t i = 0; i < kStoredSize; ++i) out[i] = 0;
    out[0] = uint8_t(makerCode[0]);
    out[1] = uint8_t(makerCode[1]);
    auto put32 = [out](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    put32(16, imageSize);
    put32(20, storedSize);
    out[24] = uint8_t(computedChecksum);
    out[25] = uint8_t(computedChecksum >> 8);
    put32(28, imageCrc);
    out[32] = hasCopierHeader;
    out[33] = isCompressed;
    out[34] = sizeMegabits;
    header.toBytes(out + 36);
}

inline void RomInfo::fromStoredBytes(const uint8_t* in) {
    auto get32 = [in](size_t at) {
        return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 |
               uint32_t(in[at + 3]) << 24;
    };
    makerCode = {char(in[0]), char(in[1])};
    imageSize = get32(16);
    storedSize = get32(20);
    computedChecksum = uint16_t(in[24] | in[25] << 8);
    imageCrc = get32(28);
    hasCopierHeader = in[32];
    isCompressed = in[33];
    sizeMegabits = in[34];
    header = CartridgeHeader::fromBytes(in + 36);
}

// The options a run of the game uses: its own record when it has one, else the defaults.
inline const GameOptions& effectiveOptions(const RomInfo& game, const GameOptions& defaultOptions) {
    return game.options ? *game.options : defaultOptions;
}

}  // namespace qvr
