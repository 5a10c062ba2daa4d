#pragma once
// A decoded picture: width x height pixels of 3 bytes each, in the order red, green, blue, the
// top row first and the rows following each other directly (width x height x 3 bytes). Every
// decoder produces this form and every encoder takes it, so callers only copy whole buffers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvr {

// Sizes beyond these are refused as undecodable before anything is allocated. Pictures are shown
// at their own size, never scaled, so one that does not fit a large (4K) screen can never be
// seen whole: no snapshot or skin picture needs more, and a small hostile file claiming a huge
// size costs no more than about 28 MB.
inline constexpr uint64_t kMaxPictureSide = 4096;
inline constexpr uint64_t kMaxPicturePixels = uint64_t(4096) * 2304;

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
