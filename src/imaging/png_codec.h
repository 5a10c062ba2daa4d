#pragma once
// PNG pictures through libpng: every colour type and depth is read as 8-bit red, green, blue
// (palettes expanded, grey spread to three channels, 16-bit cut to 8, alpha dropped); written as
// 8-bit RGB.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/picture.h"

namespace qvr {

// Nullopt for anything libpng refuses, a truncated file, or a size beyond the picture limits.
std::optional<Picture> decodePng(std::span<const uint8_t> file);

// Nullopt when libpng fails or memory runs out.
std::optional<std::vector<uint8_t>> encodePng(const Picture& picture);

}  // namespace qvr
