#pragma once
// JPEG pictures through libjpeg (libjpeg-turbo): any file libjpeg can turn into RGB (colour or
// grey, baseline or progressive) is read; written as colour at the given quality.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/picture.h"

namespace qvr {

inline constexpr int kJpegQuality = 75;

// Nullopt for anything libjpeg refuses, a file that ends before its pixels do, or a size beyond
// the picture limits.
std::optional<Picture> decodeJpeg(std::span<const uint8_t> file);

// Nullopt when libjpeg fails.
std::optional<std::vector<uint8_t>> encodeJpeg(const Picture& picture, int quality = kJpegQuality);

}  // namespace qvr
