#pragma once
// Joining a split image: parts named alike up to their last dot and numbered 1, 2, 3 ...
// after it. Part 1 is taken whole; every later part loses its first 512 bytes (its copier
// header). The image is built from offset 0 of the working buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/rom_buffer.h"

namespace qvr {

// Hostile trees must not make a scan join forever or grow without end.
inline constexpr size_t kMaxImageSize = size_t(32) << 20;  // far above any cartridge
inline constexpr int kMaxSplitParts = 128;

enum class JoinStatus {
    joined,            // also when no part holds a byte of image: an empty image
    firstPartMissing,  // part 1 could not be opened
    tooLarge,          // more than kMaxImageSize bytes or kMaxSplitParts parts
    unreadable,        // a part failed while it was read
};

struct JoinedImage {
    JoinStatus status = JoinStatus::firstPartMissing;
    size_t imageSize = 0;        // bytes joined into the buffer
    uint64_t firstPartSize = 0;  // bytes of part 1 on disk
};

// Joins the set that `partName` belongs to from `folder`, part names matched without regard to
// case, reading until part n+1 cannot be opened. With `deleteParts` every part is deleted once
// it has been read (parts written to the work folder); parts in the ROM tree stay.
JoinedImage joinSplitImage(const std::string& folder, const std::string& partName,
                           RomBuffer& buffer, bool deleteParts);

}  // namespace qvr
