/*
 * Checks sizes against the limits and makes black pictures within them. Picture::valid and
 * makePicture both go through pictureSizeAllowed, so no buffer is made for a size that a decoder
 * or encoder would refuse.
 */
#include "imaging/picture.h"

#include <new>

namespace qvr {

bool pictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool Picture::valid() const {
    // A negative side turns into a huge unsigned one and fails the size test.
    return pictureSizeAllowed(uint64_t(width), uint64_t(height)) &&
           pixels.size() == uint64_t(width) * uint64_t(height) * 3;
}

std::optional<Picture> makePicture(uint64_t width, uint64_t height) {
    if (!pictureSizeAllowed(width, height)) return std::nullopt;
    try {
        Picture picture;
        picture.width = int32_t(width);
        picture.height = int32_t(height);
        // New bytes are zero, so the picture starts black.
        picture.pixels.resize(size_t(width * height * 3));
        return picture;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace qvr
