#pragma once
// The checksum pass of the analysis, which also takes the image's CRC-32 on the way so that
// the bytes are read from memory once.
#include <cstdint>

#include "model/rom_info.h"

namespace qvr {

// The checksum of the image as computeImageChecksum defines it (info is only read); when
// `crc` is given, it receives the zlib CRC-32 of the image's bytes, taken in the same pass.
uint16_t imageChecksum(const uint8_t* image, const RomInfo& info, bool satellaview, uint32_t* crc);

}  // namespace qvr
