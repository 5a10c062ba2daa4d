#pragma once
// Checks that a file holds the picture every stand-in emulator shows: 256 x 223 pixels, red
// equal to x, green to y, blue 128. Decoded here on their own, not by the program's imaging
// code, so that the stand-ins are checked against the formats themselves.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace qvr::test {

inline constexpr int kStandinWidth = 256;
inline constexpr int kStandinHeight = 223;

// `rgb` holds the rows top-down, 3 bytes a pixel.
inline ::testing::AssertionResult isStandinPicture(const std::vector<uint8_t>& rgb) {
    if (rgb.size() != size_t(kStandinWidth) * kStandinHeight * 3)
        return ::testing::AssertionFailure() << rgb.size() << " bytes of pixels";
    for (int y = 0; y < kStandinHeight; ++y) {
        for (int x = 0; x < kStandinWidth; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * kStandinWidth + size_t(x)) * 3];
            if (p[0] != x || p[1] != y || p[2] != 128)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1])
                       << "," << int(p[2]);
        }
    }
    return ::testing::AssertionSuccess();
}

// The emulator's own BMP form: "BM", a 12-byte core header (26 bytes in all), 24 bits per
// pixel, rows bottom-up in blue, green, red without padding.
inline ::testing::AssertionResult isStandinBmp(const std::vector<uint8_t>& bytes) {
    constexpr size_t kHeader = 26, kPixels = size_t(kStandinWidth) * kStandinHeight * 3;
    if (bytes.size() != kHeader + kPixels)
        return ::testing::AssertionFailure() << "BMP of " << bytes.size() << " bytes";
    const uint8_t* h = bytes.data();
    if (h[0] != 'B' || h[1] != 'M' || readLe32(h + 2) != kHeader + kPixels ||
        readLe32(h + 10) != kHeader || readLe32(h + 14) != 12 ||
        readLe16(h + 18) != kStandinWidth || readLe16(h + 20) != kStandinHeight ||
        readLe16(h + 22) != 1 || readLe16(h + 24) != 24)
        return ::testing::AssertionFailure() << "not the emulator's BMP header";
    std::vector<uint8_t> rgb(kPixels);
    for (int y = 0; y < kStandinHeight; ++y) {
        const uint8_t* row = h + kHeader + size_t(kStandinHeight - 1 - y) * kStandinWidth * 3;
        for (int x = 0; x < kStandinWidth * 3; x += 3) {
            uint8_t* p = &rgb[size_t(y) * kStandinWidth * 3 + size_t(x)];
            p[0] = row[x + 2], p[1] = row[x + 1], p[2] = row[x];
        }
    }
    return isStandinPicture(rgb);
}

inline ::testing::AssertionResult isStandinPng(const std::vector<uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return ::testing::AssertionFailure() << "not a PNG";
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    png_image_free(&image);
    if (!read || image.width != kStandinWidth || image.height != kStandinHeight)
        return ::testing::AssertionFailure() << "PNG of " << image.width << "x" << image.height;
    return isStandinPicture(rgb);
}

// 24-bit PCX: a 128-byte header, then for each row the red, green and blue planes, run-length
// coded (a byte with both top bits set counts the repeats of the byte after it).
inline ::testing::AssertionResult isStandinPcx(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 128 || bytes[0] != 0x0A || bytes[2] != 1 || bytes[3] != 8 ||
        bytes[65] != 3 || readLe16(&bytes[66]) != kStandinWidth ||
        readLe16(&bytes[8]) != kStandinWidth - 1 || readLe16(&bytes[10]) != kStandinHeight - 1)
        return ::testing::AssertionFailure() << "not a 24-bit PCX of the stand-in's size";
    std::vector<uint8_t> planes;
    for (size_t at = 128; at < bytes.size(); ++at) {
        size_t count = 1;
        if ((bytes[at] & 0xC0) == 0xC0 && at + 1 < bytes.size()) count = bytes[at++] & 0x3F;
        planes.insert(planes.end(), count, bytes[at]);
    }
    if (planes.size() != size_t(kStandinWidth) * kStandinHeight * 3)
        return ::testing::AssertionFailure() << planes.size() << " bytes of planes";
    std::vector<uint8_t> rgb(planes.size());
    for (size_t y = 0; y < kStandinHeight; ++y)
        for (size_t c = 0; c < 3; ++c)
            for (size_t x = 0; x < kStandinWidth; ++x)
                rgb[(y * kStandinWidth + x) * 3 + c] = planes[(y * 3 + c) * kStandinWidth + x];
    return isStandinPicture(rgb);
}

}  // namespace qvr::test
