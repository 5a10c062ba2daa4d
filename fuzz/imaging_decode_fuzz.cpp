// Feeds the same bytes to every picture decoder. Besides the sanitizers' findings it stops on a
// decoded picture that is not well formed, and on a lossless format that does not read back
// what its encoder wrote for a picture it decoded.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/picture_file.h"
#include "imaging/snapshot_bmp.h"
#include "support/fuzz_target.h"

namespace {

constexpr uint64_t kMaxRoundTripPixels = 1 << 16;  // keeps each run fast

void checkRoundTrip(const qvr::Picture& picture, qvr::PictureFormat format) {
    if (uint64_t(picture.width) * uint64_t(picture.height) > kMaxRoundTripPixels) return;
    std::optional<std::vector<uint8_t>> file = qvr::encodePicture(picture, format);
    if (!file) __builtin_trap();
    if (format == qvr::PictureFormat::jpg) return;  // lossy
    if (qvr::decodePicture(*file, format) != picture) __builtin_trap();
}

}  // namespace

// A small picture with a gradient in every format the decoders read.
std::vector<qvr::fuzz::Bytes> qvr::fuzz::fuzzSeeds() {
    qvr::Picture picture = *qvr::makePicture(17, 9);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint8_t(i * 7);
    std::vector<Bytes> seeds;
    for (qvr::PictureFormat format : {qvr::PictureFormat::bmp, qvr::PictureFormat::png,
                                      qvr::PictureFormat::pcx, qvr::PictureFormat::jpg})
        if (auto file = qvr::encodePicture(picture, format)) seeds.push_back(std::move(*file));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (qvr::PictureFormat format : {qvr::PictureFormat::bmp, qvr::PictureFormat::png,
                                      qvr::PictureFormat::pcx, qvr::PictureFormat::jpg}) {
        std::optional<qvr::Picture> picture = qvr::decodePicture(bytes, format);
        if (!picture) continue;
        if (!picture->valid()) __builtin_trap();
        checkRoundTrip(*picture, format);
    }
    if (std::optional<std::vector<uint8_t>> rewritten = qvr::rewriteSnapshotBmp(bytes))
        if (!qvr::decodePicture(*rewritten, qvr::PictureFormat::bmp)) __builtin_trap();
    return 0;
}
