/*
 * Estimates the compressed size of a file and the fixed bytes a ZIP adds, without compressing the
 * whole file. Up to four 64 KiB samples spread over the file are deflated and their ratio is
 * scaled to the full size.
 */
#include "archive/deflate_estimate.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace qvr {

namespace {

constexpr uint64_t kSampleSize = uint64_t(64) << 10;
constexpr uint64_t kSamples = 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The deflated size of `data` (raw deflate, level 9: what an entry holds).
uint64_t deflatedSize(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // Window bits -15 make raw deflate; any zlib failure counts the data as not compressing.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return data.size();
    std::vector<uint8_t> out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    const uint64_t size = done ? stream.total_out : data.size();
    deflateEnd(&stream);
    return size;
}

}  // namespace

uint64_t estimateDeflatedSize(const std::string& path, uint64_t size) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || size == 0) return size;
    // Files up to 256 KiB are deflated whole as one sample.
    const bool whole = size <= kSampleSize * kSamples;
    const uint64_t samples = whole ? 1 : kSamples;
    const uint64_t sampleSize = whole ? size : kSampleSize;
    uint64_t read = 0, deflated = 0;
    std::vector<uint8_t> sample(sampleSize);
    for (uint64_t i = 0; i < samples; ++i) {
        // For 1,000,000 bytes the samples start at 0, 311,488, 622,976 and 934,464.
        const uint64_t at = whole ? 0 : (size - sampleSize) * i / (samples - 1);
        if (std::fseek(file.get(), long(at), SEEK_SET) != 0) return size;
        sample.resize(std::fread(sample.data(), 1, sampleSize, file.get()));
        if (sample.empty()) return size;
        read += sample.size();
        deflated += deflatedSize(sample);
        sample.resize(sampleSize);
    }
    // For example, 40,000 deflated of 100,000 read on a 1,000,000-byte file gives 400,000.
    return uint64_t(double(deflated) / double(read) * double(size));
}

uint64_t zipOverhead(uint64_t entries, uint64_t nameBytes) {
    constexpr uint64_t kLocalHeader = 30, kCentralHeader = 46, kEndRecord = 22;
    // Each name is stored in both its local and central header, hence twice.
    return entries * (kLocalHeader + kCentralHeader) + 2 * nameBytes + kEndRecord;
}

}  // namespace qvr
