/*
 * Keeps one image buffer that grows on demand and clears only what earlier images left past the
 * current one.
 */
#include "library/rom_buffer.h"

#include <algorithm>
#include <cstring>

#include "rom/rom_analysis.h"

namespace qvr {

RomBuffer::RomBuffer() : bytes_(kRomBufferSize + 1, 0) {}

void RomBuffer::reserve(size_t length) {
    demand_ = std::max(demand_, length);
    if (length > size()) bytes_.resize(length + 1, 0);
}

uint8_t* RomBuffer::beginWrite(size_t end) {
    reserve(end);
    written_ = std::max(written_, end);
    return bytes_.data();
}

void RomBuffer::finishImage(size_t length) {
    // A shorter image zeroes the old tail, for example bytes 3 MB to 4 MB.
    if (written_ > length) std::memset(bytes_.data() + length, 0, written_ - length);
    written_ = length;
}

}  // namespace qvr
