// ROM analysis as the scan runs it: every image read into the one reused working buffer and
// analysed in place, each after images of other sizes. An input describes an image sparsely,
// so that a large image (a deep HiROM header past 4 MB, a size past the buffer's first
// allocation) costs little input:
//   byte 0      bits 0-2: the name it is analysed under (kNames); bits 3 and 4 both set: a
//               large image
//   bytes 1-3   the image size, little-endian: its low 17 bits (up to 128 KB, room for a
//               HiROM header and a copier header), or all 24 bits for a large image
//   then chunks offset (3 bytes, little-endian), length (1 byte), that many bytes.
// Small images keep the runs fast; the checksum of a large one costs milliseconds.
#include <algorithm>
#include <cstring>

#include "library/rom_buffer.h"
#include "rom/rom_analysis.h"
#include "support/fuzz_target.h"
#include "support/rom_image_builder.h"

namespace qvr::fuzz {
namespace {

const char* const kNames[] = {"game.smc", "game.sfc", "GAME.048", "game.078",
                              "game.fig", "game.swc", "sat.bs",   "noextension"};

constexpr uint8_t kLarge = 0x18;

uint32_t read24(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16); }

size_t imageSizeOf(const uint8_t* input) {
    return (input[0] & kLarge) == kLarge ? read24(input + 1) : read24(input + 1) & 0x1FFFF;
}

bool allZero(const uint8_t* p, size_t length) {
    static const uint8_t zeros[4096] = {};
    for (size_t at = 0; at < length; at += sizeof zeros)
        if (std::memcmp(p + at, zeros, std::min(sizeof zeros, length - at)) != 0) return false;
    return true;
}

// The sparse form of a whole image: its non-zero runs as chunks.
Bytes sparse(uint8_t name, const Bytes& image) {
    const uint8_t large = image.size() > 0x1FFFF ? kLarge : 0;
    Bytes out = {uint8_t(name | large), uint8_t(image.size()), uint8_t(image.size() >> 8),
                 uint8_t(image.size() >> 16)};
    for (size_t at = 0; at < image.size();) {
        if (image[at] == 0) {
            ++at;
            continue;
        }
        const size_t length = std::min<size_t>(255, image.size() - at);
        out.insert(out.end(), {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(length)});
        out.insert(out.end(), image.begin() + std::ptrdiff_t(at),
                   image.begin() + std::ptrdiff_t(at + length));
        at += length;
    }
    return out;
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    using test::RomImageBuilder;
    const auto small = [](RomImageBuilder b) { return b.sizeBytes(0x10000).filler(0).build(); };
    return {
        sparse(0, small(RomImageBuilder().loRom().title("LOROM SEED"))),
        sparse(1, small(RomImageBuilder().hiRom().title("HIROM SEED").withCorrectChecksum())),
        sparse(0, small(RomImageBuilder().loRom().copierHeader())),
        sparse(2, small(RomImageBuilder().loRom().copierHeader())),
        sparse(6, small(RomImageBuilder().loRom().title("SATELLAVIEW").licensee(0x33))),
        sparse(0, RomImageBuilder()
                      .headerAt(0x40FFC0)
                      .title("DEEP HIROM")
                      .sizeBytes(0x410000)
                      .filler(0)
                      .build()),
        sparse(5, small(RomImageBuilder().noHeader())),
        {0, 0, 0, 0},
    };
}

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    static RomBuffer buffer;
    static size_t previousSize = 0;
    if (size < 4) return 0;
    const size_t imageSize = fuzz::imageSizeOf(data);
    uint8_t* image = buffer.beginWrite(imageSize);
    for (size_t at = 4; at + 4 <= size;) {
        const size_t offset = fuzz::read24(data + at);
        const size_t length = std::min<size_t>(data[at + 3], size - at - 4);
        if (offset < imageSize)
            std::memcpy(image + offset, data + at + 4, std::min(length, imageSize - offset));
        at += 4 + length;
    }
    buffer.finishImage(imageSize);
    // What the analysis relies on: nothing an earlier, longer image left stays beyond this one.
    // Beyond the previous image all was zero already (checked the run before), so only the
    // stretch the previous image covered needs a look.
    if (previousSize > imageSize)
        fuzz::check(fuzz::allZero(buffer.data() + imageSize, previousSize - imageSize),
                    "the reused buffer keeps bytes of an earlier image");
    previousSize = imageSize;

    RomInfo info;
    info.fileName = fuzz::kNames[data[0] & 7];
    info.imageSize = uint32_t(imageSize);
    analyseRomImage(buffer.data(), info);
    return 0;
}
