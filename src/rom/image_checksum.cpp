// The 16-bit checksum of an image, as the cartridge header states it: every byte added up,
// with the part beyond the largest power of two counted as often as it repeats to fill the
// next power of two (the cartridge mirrors it in the address space).
#include "rom/image_checksum.h"

#include <zlib.h>

#include <algorithm>
#include <bit>

#include "rom/rom_analysis.h"

namespace qvr {
namespace {

// A Satellaview image's header area, left out of its checksum.
constexpr size_t kSatellaviewAreaBegin = 0x7FB0;
constexpr size_t kSatellaviewAreaEnd = 0x7FE0;
// Bytes summed and CRC'd together while they sit in the first-level cache.
constexpr size_t kChunkBytes = 16384;

// Only the sum modulo 2^16 matters, so 16-bit lanes that wrap are exact. Two vectors' worth of
// lanes let the compiler keep two independent chains of additions in flight.
uint16_t byteSum(const uint8_t* bytes, size_t count) {
    constexpr size_t kLanes = 32;
    uint16_t lanes[kLanes] = {};
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        for (size_t lane = 0; lane < kLanes; ++lane) lanes[lane] += bytes[i + lane];
    uint16_t sum = 0;
    for (uint16_t lane : lanes) sum += lane;
    for (; i < count; ++i) sum += bytes[i];
    return sum;
}

// Sum of image bytes [from, to), with the Satellaview header area read as zero when asked.
uint16_t rangeSum(const uint8_t* image, size_t from, size_t to, bool satellaview) {
    if (!satellaview) return byteSum(image + from, to - from);
    const size_t holeFrom = std::clamp(kSatellaviewAreaBegin, from, to);
    const size_t holeTo = std::clamp(kSatellaviewAreaEnd, from, to);
    return uint16_t(byteSum(image + from, holeFrom - from) + byteSum(image + holeTo, to - holeTo));
}

// Sum of image bytes [from, to) chunk by chunk, each chunk also fed to the CRC when asked.
uint16_t sumAndCrc(const uint8_t* image, size_t from, size_t to, bool satellaview, uint32_t* crc) {
    uint16_t sum = 0;
    for (size_t at = from; at < to; at += kChunkBytes) {
        const size_t end = std::min(to, at + kChunkBytes);
        if (crc) *crc = uint32_t(crc32_z(*crc, image + at, end - at));
        sum = uint16_t(sum + rangeSum(image, at, end, satellaview));
    }
    return sum;
}

// A Satellaview cartridge states a checksum that is off by one of these amounts.
uint16_t correctSatellaviewSum(uint16_t sum, uint16_t stated) {
    if (int(sum) - int(stated) == 482) sum = uint16_t(sum - 482);
    if (int(sum) - int(stated) == 1196) sum = uint16_t(sum - 1196);
    return sum;
}

}  // namespace

uint16_t imageChecksum(const uint8_t* image, const RomInfo& info, bool satellaview, uint32_t* crc) {
    if (crc) *crc = 0;
    const size_t copierHeader = info.hasCopierHeader ? kCopierHeaderBytes : 0;
    const size_t n = info.imageSize > copierHeader ? info.imageSize - copierHeader : 0;
    const uint32_t a = info.sizeMegabits;
    const uint32_t b = std::bit_ceil(std::max<uint32_t>(a, 1));
    // The first power-of-two part counts once; the rest fills up the next power of two.
    const size_t once = b <= a ? n : std::min<size_t>(b / 2 * kMegabitBytes, n);
    const size_t rest = n - once;
    uint32_t times = 1;
    if (rest > 0 && info.header.romType != 0xF5 && info.header.romType != 0xF9) {
        const size_t missing = (b - a) * kMegabitBytes;
        times = uint32_t((missing + rest - 1) / rest) + 1;
    }
    const uint16_t firstSum = sumAndCrc(image, 0, once, satellaview, crc);
    const uint16_t restSum = sumAndCrc(image, once, n, satellaview, crc);
    const uint16_t sum = uint16_t(firstSum + restSum * times);
    return satellaview ? correctSatellaviewSum(sum, info.header.checksum) : sum;
}

void computeImageChecksum(const uint8_t* image, RomInfo& info, bool satellaview) {
    info.computedChecksum = imageChecksum(image, info, satellaview, nullptr);
}

}  // namespace qvr
