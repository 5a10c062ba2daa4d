// Throughput of the ROM analysis next to plain zlib crc32 over the same bytes, in one run.
// The analysis computes that CRC itself, so its time can only approach the CRC's; the goal is
// to stay within 1.25 times.
#include "rom/rom_analysis.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Image {
    std::vector<uint8_t> buffer;  // zero-filled working buffer holding the image
    uint32_t size;
};

// Varied bytes with a plausible LoROM header; sizes of 1 to 6 MB, powers of two and not.
std::vector<Image> makeImages() {
    std::mt19937 random(12345);
    std::vector<Image> images;
    for (uint32_t megabits : {8u, 12u, 16u, 20u, 24u, 32u, 40u, 48u}) {
        Image image{std::vector<uint8_t>(qvr::kRomBufferSize, 0), megabits * 131072};
        for (uint32_t i = 0; i < image.size; ++i) image.buffer[i] = uint8_t(random() >> 24);
        qvr::CartridgeHeader header;
        const char title[] = "BENCHMARK CARTRIDGE  ";
        for (size_t i = 0; i < header.title.size(); ++i) header.title[i] = uint8_t(title[i]);
        header.mapMode = 0x20;
        header.romType = 0x02;
        header.romSizeCode = 0x0C;
        header.sramSizeCode = 0x03;
        header.country = 1;
        header.licensee = 0x01;
        header.checksumComplement = 0xFFFF;
        header.toBytes(image.buffer.data() + 0x7FC0);
        images.push_back(std::move(image));
    }
    return images;
}

double secondsFor(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<Image> images = makeImages();
    double megabytes = 0;
    for (const Image& image : images) megabytes += image.size / 1048576.0;

    // The machine may be shared: each image is timed many times, the two kinds of work
    // alternating, and the fastest time of each counts.
    const int passes = 15;
    volatile uint32_t sink = 0;
    double crcSeconds = 0, checksumSeconds = 0, analysisSeconds = 0;
    for (Image& image : images) {
        auto crcOnly = [&] { sink = sink + uint32_t(crc32_z(0, image.buffer.data(), image.size)); };
        auto analysis = [&] {
            qvr::RomInfo info;
            info.fileName = "bench.smc";
            info.imageSize = image.size;
            qvr::analyseRomImage(image.buffer.data(), info);
            sink = sink + info.imageCrc + info.computedChecksum;
        };
        auto checksumOnly = [&] {
            qvr::RomInfo info;
            info.imageSize = image.size;
            info.sizeMegabits = uint8_t(image.size / 131072);
            qvr::computeImageChecksum(image.buffer.data(), info, false);
            sink = sink + info.computedChecksum;
        };
        double bestCrc = 1e9, bestChecksum = 1e9, bestAnalysis = 1e9;
        for (int pass = 0; pass < passes; ++pass) {
            bestCrc = std::min(bestCrc, secondsFor(crcOnly));
            bestChecksum = std::min(bestChecksum, secondsFor(checksumOnly));
            bestAnalysis = std::min(bestAnalysis, secondsFor(analysis));
        }
        crcSeconds += bestCrc;
        checksumSeconds += bestChecksum;
        analysisSeconds += bestAnalysis;
    }
    std::printf("images: %zu, %.1f MB in all (1 to 6 MB each), best of %d runs each\n",
                images.size(), megabytes, passes);
    std::printf("zlib crc32 alone : %8.1f MB/s\n", megabytes / crcSeconds);
    std::printf("checksum alone   : %8.1f MB/s\n", megabytes / checksumSeconds);
    std::printf("analyseRomImage  : %8.1f MB/s\n", megabytes / analysisSeconds);
    std::printf("analysis / crc32 time: %.3f (goal: at most 1.25)\n", analysisSeconds / crcSeconds);
    return 0;
}
