#include "standin/standin_picture.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/byte_io.h"

namespace qvr::standin {

namespace {

constexpr uint32_t kBmpHeaderSize = 26;
// 256 x 223 x 3 = 171264 bytes; with the 26-byte header the BMP file is 171290 bytes.
constexpr uint32_t kPixelBytes = kPictureWidth * kPictureHeight * 3;
constexpr size_t kPcxHeaderSize = 128;

// Only `a` is lowered, so `b` must already be lower case, as each caller's literal is.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x) == y;
           });
}

// PCX run-length coding: a byte with both top bits set is a count; such bytes themselves
// always travel as a run of one.
void appendPcxRuns(ByteWriter& out, const std::vector<uint8_t>& plane) {
    size_t at = 0;
    while (at < plane.size()) {
        size_t run = 1;
        while (at + run < plane.size() && run < 63 && plane[at + run] == plane[at]) ++run;
        // The count sits in the low 6 bits, hence runs of at most 63. A red plane (0..255 along
        // the row) has only runs of 1: values 0..191 go out as one byte, 192..255 as 0xC1 and the
        // value, 320 bytes in all; a green or blue plane of one value is four runs of 63 and one
        // of 4, 10 bytes.
        if (run > 1 || plane[at] >= 0xC0) out.u8(uint8_t(0xC0 | run));
        out.u8(plane[at]);
        at += run;
    }
}

}  // namespace

PictureFormat pictureFormatOf(const std::string& extension) {
    if (equalsIgnoringCase(extension, "bmp")) return PictureFormat::bmp;
    if (equalsIgnoringCase(extension, "png")) return PictureFormat::png;
    if (equalsIgnoringCase(extension, "pcx")) return PictureFormat::pcx;
    return PictureFormat::damaged;
}

std::vector<uint8_t> encodeBmp() {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.text("BM");
    out.u32(kBmpHeaderSize + kPixelBytes);
    out.u32(0);
    out.u32(kBmpHeaderSize);
    // 12 is the core header's size; its width and height are 16-bit fields.
    out.u32(12);
    out.u16(kPictureWidth);
    out.u16(kPictureHeight);
    out.u16(1);
    out.u16(24);
    // Rows go bottom-up, the file's first row being y = 222; a row is 768 bytes, already a
    // multiple of 4.
    for (int y = kPictureHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            Rgb p = picturePixel(x, y);
            out.u8(p.blue);
            out.u8(p.green);
            out.u8(p.red);
        }
    }
    return bytes;
}

std::vector<uint8_t> encodePcx() {
    std::vector<uint8_t> bytes(kPcxHeaderSize, 0);
    bytes[0] = 0x0A;  // manufacturer
    bytes[1] = 5;     // version
    bytes[2] = 1;     // run-length coded
    bytes[3] = 8;     // bits per pixel and plane
    writeLe16(&bytes[8], kPictureWidth - 1);
    writeLe16(&bytes[10], kPictureHeight - 1);
    writeLe16(&bytes[12], 72);
    writeLe16(&bytes[14], 72);
    bytes[65] = 3;  // planes
    writeLe16(&bytes[66], kPictureWidth);
    writeLe16(&bytes[68], 1);  // colour palette
    ByteWriter out(bytes);
    std::vector<uint8_t> plane(kPictureWidth);
    for (int y = 0; y < kPictureHeight; ++y) {
        // Each row is coded as three planes, red, green, blue, each run-coded on its own, so no
        // run reaches across planes or rows.
        for (uint8_t Rgb::*channel : {&Rgb::red, &Rgb::green, &Rgb::blue}) {
            for (int x = 0; x < kPictureWidth; ++x) plane[size_t(x)] = picturePixel(x, y).*channel;
            appendPcxRuns(out, plane);
        }
    }
    return bytes;
}

std::vector<uint8_t> damagedPicture() {
    const std::string text = "no picture in here\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool writePng(const std::string& path) {
    std::vector<uint8_t> pixels;
    pixels.reserve(kPixelBytes);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            Rgb p = picturePixel(x, y);
            // libpng takes rows top-down in red, green, blue order, unlike the BMP.
            pixels.insert(pixels.end(), {p.red, p.green, p.blue});
        }
    }
    png_image image;
    // The simplified API wants the structure zeroed and its version set before a write.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.format = PNG_FORMAT_RGB;
    // Row stride 0 lets libpng derive it from width and format; convert_to_8_bit is 0 as the data
    // is 8-bit already.
    bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
    // Releases what libpng kept in the image whether or not the write succeeded.
    png_image_free(&image);
    return written;
}

}  // namespace qvr::standin
