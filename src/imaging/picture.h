#pragma once
// A decoded picture: width x height pixels of 3 bytes each, in the order red, green, blue, the
// top row first and the rows following each other directly (width x height x 3 bytes). Every
// decoder produces this form and every encoder takes it, so callers only copy whole buffers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvr {

// Sizes beyond these are refused before anything is allocated: no snapshot or skin picture
// comes near them, and a hostile header cannot ask for gigabytes.
inline constexpr uint64_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t(64) << 20;

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    size_t rowBytes() const { return size_t(width) * 3; }
    uint8_t* row(size_t y) { return pixels.data() + y * rowBytes(); }
    const uint8_t* row(size_t y) const { return pixels.data() + y * rowBytes(); }
    // A size within the limits and a buffer of exactly that size.
    bool valid() const;

    friend bool operator==(const Picture&, const Picture&) = default;
};

bool pictureSizeAllowed(uint64_t width, uint64_t height);

// A black picture of the given size; nullopt when the size is outside the limits or the memory
// cannot be had.
std::optional<Picture> makePicture(uint64_t width, uint64_t height);

}  // namespace qvr
