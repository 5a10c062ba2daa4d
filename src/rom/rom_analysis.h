#pragma once
// Decoding a ROM image into its RomInfo: copier header, LoROM or HiROM, header corrections,
// maker code, CRC-32 and checksum. A pure function of the bytes, the size and the name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/rom_info.h"

namespace qvr {

// A copier's header in front of an image, and the unit of image sizes.
inline constexpr uint32_t kCopierHeaderBytes = 512;
inline constexpr uint32_t kMegabitBytes = 131072;

// The working buffer must hold at least this many bytes, zero-filled beyond the image.
inline constexpr size_t kRomBufferSize = 7340032;

// `buffer` holds the file's bytes from offset 0 and is zero beyond them; it is at least
// max(kRomBufferSize, info.imageSize) bytes long. `info` has imageSize, fileName and (when
// there is one) memberName set. Fills the analysis fields; never fails. The buffer is only
// read.
void analyseRomImage(uint8_t* buffer, RomInfo& info);

// A raw image file's whole contents analysed under `name` (its fileName): the bytes are put in
// a zero-filled working buffer of the size the analysis needs.
RomInfo analyseRawImage(std::vector<uint8_t> fileBytes, const std::string& name);

// True when the image (its first byte after any copier header) is a Satellaview (BS) image.
// Reads image offsets 0x7FB0 to 0x7FDF.
bool isSatellaviewImage(const uint8_t* image);

// Sets info.computedChecksum from the image (its first byte after any copier header), using
// info's imageSize, hasCopierHeader, sizeMegabits, header.romType and header.checksum. Reads
// only the image's own bytes; a Satellaview image's header area counts as zero. An image with
// no bytes after its copier header sums to 0.
void computeImageChecksum(const uint8_t* image, RomInfo& info, bool satellaview);

}  // namespace qvr
