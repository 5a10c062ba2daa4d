#pragma once
// ZSoft PCX pictures, run-length encoded: 8 bits in one plane with the 256-colour palette at the
// end of the file, or 8 bits in three planes (red, green, blue) for 24-bit pictures. Written as
// 24-bit, the form snapshots are stored in.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/picture.h"

namespace qvr {

// Nullopt for any other kind of PCX file, a missing palette, data that ends before the picture
// is complete, or a run that goes past the picture's end.
std::optional<Picture> decodePcx(std::span<const uint8_t> file);

std::vector<uint8_t> encodePcx(const Picture& picture);

}  // namespace qvr
