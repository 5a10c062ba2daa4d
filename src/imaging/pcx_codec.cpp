#include "imaging/pcx_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_io.h"

namespace qvr {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion = 5;  // 3.0 and later: 24-bit and the 256-colour palette
constexpr uint8_t kRunLengthEncoding = 1;
constexpr size_t kPaletteSize = 769;  // a 0x0C marker and 256 red, green, blue triples
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr uint8_t kRunFlag = 0xC0;
constexpr size_t kMaxRun = 0x3F;

struct PcxLayout {
    uint64_t width = 0;
    uint64_t height = 0;
    size_t planes = 0;
    size_t bytesPerLine = 0;  // per plane, at least the width
};

std::optional<PcxLayout> readLayout(ByteReader& in) {
    const uint8_t manufacturer = in.u8();
    in.skip(1);  // version: the planes and bits tell more
    const uint8_t encoding = in.u8();
    const uint8_t bitsPerPixel = in.u8();
    const uint16_t xMin = in.u16(), yMin = in.u16(), xMax = in.u16(), yMax = in.u16();
    in.skip(4 + 48 + 1);  // resolution, 16-colour palette, reserved byte
    PcxLayout layout;
    layout.planes = in.u8();
    layout.bytesPerLine = in.u16();
    if (!in.ok() || manufacturer != kManufacturer || encoding != kRunLengthEncoding ||
        bitsPerPixel != 8 || (layout.planes != 1 && layout.planes != 3) || xMax < xMin ||
        yMax < yMin)
        return std::nullopt;
    layout.width = uint64_t(xMax - xMin) + 1;
    layout.height = uint64_t(yMax - yMin) + 1;
    if (!pictureSizeAllowed(layout.width, layout.height) || layout.bytesPerLine < layout.width)
        return std::nullopt;
    return layout;
}

// Expands the run-length data into scanlines of all planes, one at a time. A run may carry on
// into the next scanline, as some writers let it; it may not go past the picture's end.
class RunLengthReader {
public:
    explicit RunLengthReader(std::span<const uint8_t> data) : data_(data) {}

    bool fill(uint8_t* line, size_t size) {
        size_t at = 0;
        while (at < size) {
            if (runLeft_ == 0) {
                if (pos_ >= data_.size()) return false;
                const uint8_t byte = data_[pos_++];
                if ((byte & kRunFlag) != kRunFlag) {
                    line[at++] = byte;
                    continue;
                }
                if (pos_ >= data_.size()) return false;
                runLeft_ = byte & kMaxRun;
                runValue_ = data_[pos_++];
            }
            const size_t n = std::min(runLeft_, size - at);
            std::memset(line + at, runValue_, n);
            at += n;
            runLeft_ -= n;
        }
        return true;
    }
    bool runFinished() const { return runLeft_ == 0; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    size_t runLeft_ = 0;
    uint8_t runValue_ = 0;
};

void encodeRuns(ByteWriter& out, const uint8_t* bytes, size_t size) {
    for (size_t at = 0; at < size;) {
        size_t run = 1;
        while (run < kMaxRun && at + run < size && bytes[at + run] == bytes[at]) ++run;
        if (run > 1 || (bytes[at] & kRunFlag) == kRunFlag) out.u8(uint8_t(kRunFlag | run));
        out.u8(bytes[at]);
        at += run;
    }
}

}  // namespace

std::optional<Picture> decodePcx(std::span<const uint8_t> file) {
    ByteReader in(file.data(), file.size());
    std::optional<PcxLayout> layout = readLayout(in);
    if (!layout || file.size() < kHeaderSize) return std::nullopt;

    std::span<const uint8_t> data = file.subspan(kHeaderSize);
    const uint8_t* palette = nullptr;
    if (layout->planes == 1) {
        if (data.size() < kPaletteSize || data[data.size() - kPaletteSize] != kPaletteMarker)
            return std::nullopt;
        palette = data.data() + data.size() - kPaletteSize + 1;
        data = data.first(data.size() - kPaletteSize);
    }
    // Two bytes of data give at most 63 bytes of picture: refuse a size the data cannot fill
    // before allocating it.
    const size_t lineSize = layout->planes * layout->bytesPerLine;
    if (lineSize * layout->height > (data.size() + 1) / 2 * kMaxRun) return std::nullopt;

    std::optional<Picture> picture = makePicture(layout->width, layout->height);
    if (!picture) return std::nullopt;
    std::vector<uint8_t> line(lineSize);
    RunLengthReader runs(data);
    const size_t width = size_t(layout->width), stride = layout->bytesPerLine;
    for (size_t y = 0; y < size_t(layout->height); ++y) {
        if (!runs.fill(line.data(), lineSize)) return std::nullopt;
        uint8_t* target = picture->row(y);
        for (size_t x = 0; x < width; ++x, target += 3) {
            if (palette) {
                std::memcpy(target, palette + size_t(line[x]) * 3, 3);
            } else {
                target[0] = line[x];
                target[1] = line[stride + x];
                target[2] = line[2 * stride + x];
            }
        }
    }
    if (!runs.runFinished()) return std::nullopt;
    return picture;
}

std::vector<uint8_t> encodePcx(const Picture& picture) {
    const size_t width = size_t(picture.width);
    const size_t bytesPerLine = width + (width & 1);  // planes are padded to an even length
    std::vector<uint8_t> file;
    file.reserve(kHeaderSize + size_t(picture.height) * bytesPerLine * 3);
    ByteWriter out(file);
    out.u8(kManufacturer);
    out.u8(kVersion);
    out.u8(kRunLengthEncoding);
    out.u8(8);  // bits per pixel and plane
    out.u16(0);
    out.u16(0);
    out.u16(uint16_t(picture.width - 1));
    out.u16(uint16_t(picture.height - 1));
    out.u16(72);  // resolution in dots per inch
    out.u16(72);
    out.zeros(48 + 1);  // 16-colour palette, reserved byte
    out.u8(3);          // planes: red, green, blue
    out.u16(uint16_t(bytesPerLine));
    out.u16(1);  // palette information: colour
    out.zeros(kHeaderSize - file.size());

    std::vector<uint8_t> plane(bytesPerLine, 0);
    for (size_t y = 0; y < size_t(picture.height); ++y) {
        const uint8_t* row = picture.row(y);
        for (size_t channel = 0; channel < 3; ++channel) {
            for (size_t x = 0; x < width; ++x) plane[x] = row[x * 3 + channel];
            encodeRuns(out, plane.data(), bytesPerLine);
        }
    }
    return file;
}

}  // namespace qvr
