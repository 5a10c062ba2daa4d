#pragma once
// The one picture every stand-in emulator shows: 256 x 223 pixels (the emulator's screen), red
// rising with x, green with y, blue fixed, so that a swapped channel or a flipped row shows.
// Its encodings are written here without the program's imaging code, so that tests of that
// code meet files made independently of it.
#include <cstdint>
#include <string>
#include <vector>

namespace qvr::standin {

inline constexpr int kPictureWidth = 256;
inline constexpr int kPictureHeight = 223;
inline constexpr uint8_t kPictureBlue = 128;

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline Rgb picturePixel(int x, int y) { return {uint8_t(x), uint8_t(y), kPictureBlue}; }

enum class PictureFormat { bmp, png, pcx, damaged };

// The format a screenshot extension names (any case); an unknown extension gets a damaged file.
PictureFormat pictureFormatOf(const std::string& extension);

// The emulator's own BMP: a 14-byte file header and a 12-byte core header (26 bytes), then the
// 256 x 223 pixels bottom-up, 3 bytes each (blue, green, red), rows without padding.
std::vector<uint8_t> encodeBmp();
// PCX version 5, run-length coded, 8 bits in each of 3 planes (24 bits per pixel).
std::vector<uint8_t> encodePcx();
// Bytes that no picture decoder accepts.
std::vector<uint8_t> damagedPicture();
// PNG, RGB with 8 bits per channel, written by libpng; false when it cannot be written.
bool writePng(const std::string& path);

}  // namespace qvr::standin
