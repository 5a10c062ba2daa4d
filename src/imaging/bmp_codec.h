#pragma once
// Windows bitmaps: 24-bit and 8-bit palette pictures, uncompressed, rows bottom-up or top-down,
// with the 40-byte (or a later, longer) information header or the 12-byte one of the oldest
// bitmaps, which the emulator still writes for its screenshots. Written as 24-bit bottom-up.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/picture.h"
#include "platform/byte_io.h"

namespace qvr {

inline constexpr size_t kBmpHeaderSize = 54;  // file header and 40-byte information header

// Nullopt for anything else than the forms above, or when a length runs past the data.
std::optional<Picture> decodeBmp(std::span<const uint8_t> file);

std::vector<uint8_t> encodeBmp(const Picture& picture);

// The 54-byte header of a 24-bit bottom-up bitmap of this size whose pixels follow it directly
// (2835 pixels per metre, no palette).
void writeBmpHeader(ByteWriter& out, uint32_t width, uint32_t height);

}  // namespace qvr
