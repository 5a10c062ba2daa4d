/*
 * Helpers shared by the ROM tests for analysing a built image and reading header fields back as
 * strings, NUL bytes included.
 */
#pragma once
// Shorthands shared by the ROM tests.
#include <cstdint>
#include <string>
#include <vector>

#include "model/cartridge_header.h"
#include "rom/rom_analysis.h"
#include "support/rom_image_builder.h"

namespace qvr::test {

// The default .smc name matters, since the copier-header test shows names decide that header for
// odd sizes.
inline RomInfo analyse(const RomImageBuilder& builder, const std::string& name = "game.smc") {
    return analyseRawImage(builder.build(), name);
}

inline std::vector<uint8_t> headerBytes(const CartridgeHeader& header) {
    std::vector<uint8_t> bytes(CartridgeHeader::kSize);
    header.toBytes(bytes.data());
    return bytes;
}

inline std::string titleOf(const CartridgeHeader& header) {
    return std::string(header.title.begin(), header.title.end());
}

inline std::string makerCodeOf(const RomInfo& info) {
    return std::string(info.makerCode.begin(), info.makerCode.end());
}

}  // namespace qvr::test
