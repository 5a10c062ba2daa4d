// PNG and JPEG files of every colour kind come out as 8-bit red, green, blue.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>

#include "imaging/jpeg_codec.h"
#include "imaging/picture_fixtures.h"
#include "imaging/png_codec.h"

namespace qvr::test {
namespace {

// One PNG of two pixels in one row: bit depth and colour type go into the header, row is the raw
// scanline before deflating, and expected is the six red, green, blue bytes the decoder must give.
struct PngCase {
    const char* name;
    uint8_t bitDepth;
    uint8_t colourType;
    std::vector<uint8_t> row;  // filter byte 0, then two pixels
    std::vector<uint8_t> palette;
    std::vector<uint8_t> expected;
};

// Each case traces one conversion. At 1 bit the byte 0x80 holds pixels 1 and 0, so white then
// black. 16-bit samples keep their high byte, so 0x1234 becomes 0x12. Alpha is dropped, not
// blended, so grey 200 with alpha 0 stays 200. The 4-bit index byte 0x10 gives index 1 then index
// 0. An index past a one-colour palette gives black.
TEST(PngDecode, EveryColourTypeBecomesRgb) {
    const PngCase cases[] = {
        {"grey", 8, 0, rgb({0, 10, 200}), {}, rgb({10, 10, 10, 200, 200, 200})},
        {"grey 1 bit", 1, 0, rgb({0, 0x80}), {}, rgb({255, 255, 255, 0, 0, 0})},
        {"grey and alpha", 8, 4, rgb({0, 10, 255, 200, 0}), {}, rgb({10, 10, 10, 200, 200, 200})},
        {"rgb and alpha", 8, 6, rgb({0, 1, 2, 3, 255, 4, 5, 6, 0}), {}, rgb({1, 2, 3, 4, 5, 6})},
        {"rgb 16 bits",
         16,
         2,
         rgb({0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0xFF, 0xFF}),
         {},
         rgb({0x12, 0x56, 0x9A, 0, 0, 0xFF})},
        {"palette 4 bits", 4, 3, rgb({0, 0x10}), rgb({1, 2, 3, 4, 5, 6}), rgb({4, 5, 6, 1, 2, 3})},
        {"colour beyond the palette", 8, 3, rgb({0, 0, 5}), rgb({1, 2, 3}),
         rgb({1, 2, 3, 0, 0, 0})},
    };
    for (const PngCase& c : cases) {
        std::optional<Picture> picture =
            decodePng(pngFile(2, 1, c.bitDepth, c.colourType, c.row, c.palette));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, 2) << c.name;
        EXPECT_EQ(picture->pixels, c.expected) << c.name;
    }
}

// Encodes a flat grey picture with libjpeg in memory, so the JPEG test needs no stored file.
std::vector<uint8_t> greyJpeg(int width, int height, uint8_t level) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With buffer null, libjpeg allocates the output itself. Buffer and size hold the result only
    // after jpeg_finish_compress, and freeing it with std::free is left to the caller.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so the colour space has to be set before it.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width), level);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

TEST(JpegDecode, GreyBecomesRgb) {
    std::optional<Picture> picture = decodeJpeg(greyJpeg(9, 5, 100));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 9);
    EXPECT_EQ(picture->height, 5);
    // JPEG is lossy, so each of the three channels of every pixel may be off from 100 by one.
    for (uint8_t value : picture->pixels) EXPECT_NEAR(value, 100, 1);
}

}  // namespace
}  // namespace qvr::test
