#include "imaging/bmp_codec.h"

#include <algorithm>

namespace qvr {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreInfoSize = 12;  // the oldest bitmaps: 16-bit sides, 3-byte colours
constexpr uint32_t kInfoSize = 40;
constexpr uint32_t kPixelsPerMetre = 2835;

struct BmpLayout {
    int64_t width = 0;
    int64_t height = 0;  // negative: rows top-down
    uint32_t bitsPerPixel = 0;
    uint32_t coloursUsed = 0;
    uint64_t paletteAt = 0;  // the palette follows the information header
    size_t paletteEntrySize = 4;
};

uint64_t rowStride(uint64_t width, uint32_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Reads the information header; nullopt for a kind this decoder does not handle.
std::optional<BmpLayout> readLayout(ByteReader& in) {
    BmpLayout layout;
    const uint32_t infoSize = in.u32();
    uint32_t planes = 0, compression = 0;
    if (infoSize == kCoreInfoSize) {
        layout.width = in.u16();
        layout.height = in.u16();
        planes = in.u16();
        layout.bitsPerPixel = in.u16();
        layout.paletteEntrySize = 3;
    } else if (infoSize >= kInfoSize) {
        layout.width = in.i32();
        layout.height = in.i32();
        planes = in.u16();
        layout.bitsPerPixel = in.u16();
        compression = in.u32();
        in.skip(12);  // image size (often 0) and resolution
        layout.coloursUsed = in.u32();
    } else {
        return std::nullopt;
    }
    layout.paletteAt = kFileHeaderSize + uint64_t(infoSize);
    if (!in.ok() || planes != 1 || compression != 0) return std::nullopt;
    if (layout.bitsPerPixel != 8 && layout.bitsPerPixel != 24) return std::nullopt;
    return layout;
}

// The palette as 256 red, green, blue triples, black past the colours the file gives (as libpng
// does for PNG); nullopt when it is longer than 256 colours or runs past the data.
std::optional<std::vector<uint8_t>> readPalette(std::span<const uint8_t> file, uint64_t pixelOffset,
                                                const BmpLayout& layout) {
    const uint64_t at = layout.paletteAt;
    uint64_t count = layout.coloursUsed;
    if (count == 0) {
        // No count given: a full palette, or as much of one as fits before the pixels.
        count = 256;
        if (pixelOffset > at)
            count = std::min<uint64_t>(count, (pixelOffset - at) / layout.paletteEntrySize);
    }
    if (count > 256 || at > file.size() || count * layout.paletteEntrySize > file.size() - at)
        return std::nullopt;
    std::vector<uint8_t> palette(256 * 3, 0);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file.data() + size_t(at) + i * layout.paletteEntrySize;
        palette[i * 3] = entry[2];
        palette[i * 3 + 1] = entry[1];
        palette[i * 3 + 2] = entry[0];
    }
    return palette;
}

}  // namespace

std::optional<Picture> decodeBmp(std::span<const uint8_t> file) {
    ByteReader in(file.data(), file.size());
    if (in.u8() != 'B' || in.u8() != 'M') return std::nullopt;
    in.skip(8);  // the file size and two reserved words: the stated size is often wrong
    const uint32_t pixelOffset = in.u32();
    std::optional<BmpLayout> layout = readLayout(in);
    if (!layout) return std::nullopt;

    const bool topDown = layout->height < 0;
    const uint64_t width = uint64_t(layout->width);
    const uint64_t height = uint64_t(topDown ? -layout->height : layout->height);
    if (!pictureSizeAllowed(width, height)) return std::nullopt;

    // Every row must be there; the last one may lack its padding.
    const uint64_t stride = rowStride(width, layout->bitsPerPixel);
    const uint64_t needed = (height - 1) * stride + width * layout->bitsPerPixel / 8;
    if (pixelOffset > file.size() || needed > file.size() - pixelOffset) return std::nullopt;

    std::vector<uint8_t> palette;
    if (layout->bitsPerPixel == 8) {
        std::optional<std::vector<uint8_t>> read = readPalette(file, pixelOffset, *layout);
        if (!read) return std::nullopt;
        palette = std::move(*read);
    }

    std::optional<Picture> picture = makePicture(width, height);
    if (!picture) return std::nullopt;
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* source = file.data() + pixelOffset + (topDown ? y : height - 1 - y) * stride;
        uint8_t* target = picture->row(size_t(y));
        if (layout->bitsPerPixel == 24) {
            for (uint64_t x = 0; x < width; ++x, source += 3, target += 3) {
                target[0] = source[2];
                target[1] = source[1];
                target[2] = source[0];
            }
        } else {
            for (uint64_t x = 0; x < width; ++x, target += 3) {
                const size_t index = size_t(source[x]) * 3;
                target[0] = palette[index];
                target[1] = palette[index + 1];
                target[2] = palette[index + 2];
            }
        }
    }
    return picture;
}

void writeBmpHeader(ByteWriter& out, uint32_t width, uint32_t height) {
    const uint32_t imageSize = uint32_t(rowStride(width, 24) * height);
    out.u8('B');
    out.u8('M');
    out.u32(uint32_t(kBmpHeaderSize) + imageSize);
    out.u32(0);
    out.u32(uint32_t(kBmpHeaderSize));
    out.u32(kInfoSize);
    out.u32(width);
    out.u32(height);
    out.u16(1);   // planes
    out.u16(24);  // bits per pixel
    out.u32(0);   // no compression
    out.u32(imageSize);
    out.u32(kPixelsPerMetre);
    out.u32(kPixelsPerMetre);
    out.u32(0);  // colours used
    out.u32(0);  // important colours
}

std::vector<uint8_t> encodeBmp(const Picture& picture) {
    const size_t width = size_t(picture.width);
    const size_t stride = size_t(rowStride(width, 24));
    std::vector<uint8_t> file;
    file.reserve(kBmpHeaderSize + stride * size_t(picture.height));
    ByteWriter out(file);
    writeBmpHeader(out, uint32_t(picture.width), uint32_t(picture.height));
    std::vector<uint8_t> row(stride, 0);
    for (size_t y = size_t(picture.height); y-- > 0;) {
        const uint8_t* source = picture.row(y);
        for (size_t x = 0; x < width * 3; x += 3) {
            row[x] = source[x + 2];
            row[x + 1] = source[x + 1];
            row[x + 2] = source[x];
        }
        out.bytes(row.data(), stride);
    }
    return file;
}

}  // namespace qvr
