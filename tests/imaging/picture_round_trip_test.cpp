// Every encoder's output decodes back to the picture it was given: exactly for the lossless
// formats, within a small error for JPEG. Odd widths exercise row padding (BMP to four bytes,
// PCX planes to an even length).
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/picture_fixtures.h"

namespace qvr::test {
namespace {

// The parameter is a format paired with a width and height. The lossless formats must give back
// every byte.
class LosslessRoundTrip
    : public testing::TestWithParam<std::tuple<PictureFormat, std::pair<int32_t, int32_t>>> {};

TEST_P(LosslessRoundTrip, DecodesToTheSamePicture) {
    const auto [format, size] = GetParam();
    const Picture picture = patternPicture(size.first, size.second);
    std::optional<std::vector<uint8_t>> file = encodePicture(picture, format);
    ASSERT_TRUE(file);
    std::optional<Picture> decoded = decodePicture(*file, format);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, picture);
}

// Three formats by five sizes make 15 cases. 1 x 1 is the smallest. 3 and 257 are odd widths: 257
// x 3 = 771 BMP bytes pad to 772, and a PCX plane of 257 pads to 258. 256 x 223 is the emulator
// screenshot size.
INSTANTIATE_TEST_SUITE_P(
    Formats, LosslessRoundTrip,
    testing::Combine(testing::Values(PictureFormat::bmp, PictureFormat::png, PictureFormat::pcx),
                     testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{257, 5},
                                     std::pair{256, 223}, std::pair{100, 64})));

// Mean error per byte must stay below 5 and no byte may be off by 24 or more. 37 x 11 leaves
// partial 8 x 8 blocks at the right and bottom edges.
TEST(JpegRoundTrip, StaysCloseToThePicture) {
    for (auto [width, height] : {std::pair{256, 223}, std::pair{37, 11}}) {
        const Picture picture = gradientPicture(width, height);
        std::optional<std::vector<uint8_t>> file = encodePicture(picture, PictureFormat::jpg);
        ASSERT_TRUE(file);
        std::optional<Picture> decoded = decodePicture(*file, PictureFormat::jpg);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width, width);
        ASSERT_EQ(decoded->height, height);
        long total = 0;
        int worst = 0;
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            const int error = std::abs(int(picture.pixels[i]) - int(decoded->pixels[i]));
            total += error;
            worst = std::max(worst, error);
        }
        EXPECT_LT(double(total) / double(picture.pixels.size()), 5.0) << width;
        EXPECT_LT(worst, 24) << worst;
    }
}

// Encoding through encodePicture must give byte for byte what quality 75 gives, so 75 acts as the
// default. Quality 10 must give a smaller file.
TEST(JpegRoundTrip, QualityShapesTheFile) {
    const Picture picture = patternPicture(64, 64);
    auto low = encodeJpeg(picture, 10), standard = encodePicture(picture, PictureFormat::jpg),
         explicitStandard = encodeJpeg(picture, 75);
    ASSERT_TRUE(low && standard && explicitStandard);
    EXPECT_EQ(*standard, *explicitStandard);
    EXPECT_LT(low->size(), standard->size());
}

TEST(PictureEncoding, InvalidPicturesAreNotEncoded) {
    Picture shortBuffer = patternPicture(4, 4);
    // One byte short of the 4 x 4 x 3 = 48 bytes the picture needs.
    shortBuffer.pixels.pop_back();
    Picture empty;
    // 18 bytes is 2 x 3 x 3, what a 2 x 3 picture needs, so only the negative width makes it
    // invalid.
    Picture negative{-2, 3, std::vector<uint8_t>(18)};
    for (PictureFormat format :
         {PictureFormat::bmp, PictureFormat::png, PictureFormat::pcx, PictureFormat::jpg}) {
        EXPECT_FALSE(encodePicture(shortBuffer, format));
        EXPECT_FALSE(encodePicture(empty, format));
        EXPECT_FALSE(encodePicture(negative, format));
    }
}

}  // namespace
}  // namespace qvr::test
