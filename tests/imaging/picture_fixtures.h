#pragma once
// Pictures and hand-built picture files for the imaging tests.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/picture.h"
#include "platform/byte_io.h"

namespace qvr::test {

// Every pixel different enough that a swapped channel, a flipped row or a shifted column shows.
inline Picture patternPicture(int32_t width, int32_t height) {
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.row(size_t(y)) + size_t(x) * 3;
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 13 + (x ^ y));
            p[2] = uint8_t(200 - x - 3 * y);
        }
    return picture;
}

// Soft gradients, as a game screen mostly is: what JPEG keeps well.
inline Picture gradientPicture(int32_t width, int32_t height) {
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.row(size_t(y)) + size_t(x) * 3;
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t(128 + (x - y) / 4);
        }
    return picture;
}

inline std::vector<uint8_t> rgb(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(uint8_t(v));
    return out;
}

// A bitmap file: file header, 40-byte information header, palette (BGRA quads) and rows as given
// (already padded). A negative height marks top-down rows.
inline std::vector<uint8_t> bmpFile(int32_t width, int32_t height, uint16_t bitsPerPixel,
                                    const std::vector<uint8_t>& palette,
                                    const std::vector<uint8_t>& rows, uint32_t coloursUsed = 0) {
    std::vector<uint8_t> file;
    ByteWriter out(file);
    const uint32_t pixelOffset = 54 + uint32_t(palette.size());
    out.u8('B');
    out.u8('M');
    out.u32(pixelOffset + uint32_t(rows.size()));
    out.u32(0);
    out.u32(pixelOffset);
    out.u32(40);
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(bitsPerPixel);
    out.u32(0);
    out.u32(uint32_t(rows.size()));
    out.u32(2835);
    out.u32(2835);
    out.u32(coloursUsed);
    out.u32(0);
    out.bytes(palette.data(), palette.size());
    out.bytes(rows.data(), rows.size());
    return file;
}

// A PCX header for `planes` planes of 8 bits, followed by the run-length data as given.
inline std::vector<uint8_t> pcxFile(uint16_t width, uint16_t height, uint8_t planes,
                                    uint16_t bytesPerLine, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file;
    file.reserve(128 + data.size());
    ByteWriter out(file);
    out.u8(0x0A);
    out.u8(5);
    out.u8(1);
    out.u8(8);
    out.u16(0);
    out.u16(0);
    out.u16(uint16_t(width - 1));
    out.u16(uint16_t(height - 1));
    out.u16(72);
    out.u16(72);
    out.zeros(49);
    out.u8(planes);
    out.u16(bytesPerLine);
    out.u16(1);
    out.zeros(128 - file.size());
    out.bytes(data.data(), data.size());
    return file;
}

// The 769-byte palette block of an 8-bit PCX file: colour i is (i, 255 - i, i / 2).
inline std::vector<uint8_t> pcxPalette() {
    std::vector<uint8_t> block{0x0C};
    for (int i = 0; i < 256; ++i) {
        block.push_back(uint8_t(i));
        block.push_back(uint8_t(255 - i));
        block.push_back(uint8_t(i / 2));
    }
    return block;
}

inline void appendPngChunk(std::vector<uint8_t>& file, const std::string& type,
                           const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(data.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(uint8_t(crc >> shift));
}

inline std::vector<uint8_t> bigEndian32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A PNG built by hand: IHDR with the given fields, optional PLTE, and one IDAT holding the
// deflated rows (each row led by its filter byte, as given in `rows`).
inline std::vector<uint8_t> pngFile(uint32_t width, uint32_t height, uint8_t bitDepth,
                                    uint8_t colourType, const std::vector<uint8_t>& rows,
                                    const std::vector<uint8_t>& palette = {}) {
    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header = bigEndian32(width);
    for (uint8_t b : bigEndian32(height)) header.push_back(b);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    appendPngChunk(file, "IHDR", header);
    if (!palette.empty()) appendPngChunk(file, "PLTE", palette);
    std::vector<uint8_t> deflated(compressBound(uLong(rows.size())));
    uLongf size = uLongf(deflated.size());
    compress(deflated.data(), &size, rows.data(), uLong(rows.size()));
    deflated.resize(size);
    appendPngChunk(file, "IDAT", deflated);
    appendPngChunk(file, "IEND", {});
    return file;
}

}  // namespace qvr::test
