// PCX files built byte by byte: both kinds the emulator and paint programs write.
#include <gtest/gtest.h>

#include "imaging/pcx_codec.h"
#include "imaging/picture_fixtures.h"

namespace qvr::test {
namespace {

TEST(PcxDecode, PalettePicture) {
    // 3 x 2, planes padded to 4 bytes. Row 0: 1, then a run of two 200s (a value of 0xC0 or
    // more is always written as a run), padding. Row 1: one run of four 7s over the padding.
    std::vector<uint8_t> data = rgb({0x01, 0xC2, 200, 0x00, 0xC4, 7});
    const std::vector<uint8_t> palette = pcxPalette();
    data.insert(data.end(), palette.begin(), palette.end());
    std::optional<Picture> picture = decodePcx(pcxFile(3, 2, 1, 4, data));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->pixels, rgb({1, 254, 0, 200, 55, 100, 200, 55, 100,  //
                                    7, 248, 3, 7, 248, 3, 7, 248, 3}));
}

TEST(PcxDecode, TwentyFourBitPictureWithARunIntoTheNextScanline) {
    // 2 x 2; each scanline is the red, green and blue planes of 2 bytes. The run of four 9s
    // ends row 0 (blue) and begins row 1 (red).
    const std::vector<uint8_t> data = rgb({10, 20, 30, 40, 0xC4, 9, 50, 60, 70, 0xC1, 0xC5});
    std::optional<Picture> picture = decodePcx(pcxFile(2, 2, 3, 2, data));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, rgb({10, 30, 9, 20, 40, 9, 9, 50, 70, 9, 60, 0xC5}));
}

}  // namespace
}  // namespace qvr::test
