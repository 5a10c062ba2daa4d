#pragma once
// The 32-byte internal header of a Super Nintendo cartridge, as stored in the image and in
// RomInfo. Always assembled from and written to bytes explicitly (little-endian).
#include <array>
#include <cstddef>
#include <cstdint>

namespace qvr {

struct CartridgeHeader {
    std::array<uint8_t, 21> title{};
    uint8_t mapMode = 0;       // bit 0: HiROM; bits 4 and 5: FastROM
    uint8_t romType = 0;       // chip set code
    uint8_t romSizeCode = 0;   // 2^(code - 7) megabits
    uint8_t sramSizeCode = 0;  // 2^(code + 3) kilobits, 0 none
    uint8_t country = 0;       // 0 is Japan
    uint8_t licensee = 0;      // 0x33: maker code in effect
    uint8_t version = 0;
    uint16_t checksumComplement = 0;
    uint16_t checksum = 0;

    static constexpr size_t kSize = 32;
    static CartridgeHeader fromBytes(const uint8_t* p);
    void toBytes(uint8_t* p) const;
};

static_assert(sizeof(CartridgeHeader) == CartridgeHeader::kSize);
static_assert(offsetof(CartridgeHeader, mapMode) == 21);
static_assert(offsetof(CartridgeHeader, country) == 25);
static_assert(offsetof(CartridgeHeader, checksumComplement) == 28);
static_assert(offsetof(CartridgeHeader, checksum) == 30);

inline CartridgeHeader CartridgeHeader::fromBytes(const uint8_t* p) {
    CartridgeHeader h;
    for (size_t i = 0; i < h.title.size(); ++i) h.title[i] = p[i];
    h.mapMode = p[21];
    h.romType = p[22];
    h.romSizeCode = p[23];
    h.sramSizeCode = p[24];
    h.country = p[25];
    h.licensee = p[26];
    h.version = p[27];
    h.checksumComplement = uint16_t(p[28] | p[29] << 8);
    h.checksum = uint16_t(p[30] | p[31] << 8);
    return h;
}

inline void CartridgeHeader::toBytes(uint8_t* p) const {
    for (size_t i = 0; i < title.size(); ++i) p[i] = title[i];
    p[21] = mapMode;
    p[22] = romType;
    p[23] = romSizeCode;
    p[24] = sramSizeCode;
    p[25] = country;
    p[26] = licensee;
    p[27] = version;
    p[28] = uint8_t(checksumComplement);
    p[29] = uint8_t(checksumComplement >> 8);
    p[30] = uint8_t(checksum);
    p[31] = uint8_t(checksum >> 8);
}

}  // namespace qvr
