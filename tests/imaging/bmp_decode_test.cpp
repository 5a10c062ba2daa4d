// Bitmaps as the emulator, the program's own resources and other programs write them.
#include <gtest/gtest.h>

#include "imaging/bmp_codec.h"
#include "imaging/picture_fixtures.h"
#include "imaging/snapshot_bmp.h"

namespace qvr::test {
namespace {

// The emulator's screenshot: a 26-byte header (12-byte information header, 16-bit sides) and
// 256 x 223 bottom-up rows of blue, green, red; pixel (x, y) of the picture is (x, y, x ^ y).
std::vector<uint8_t> emulatorSnapshot() {
    std::vector<uint8_t> file;
    ByteWriter out(file);
    out.u8('B');
    out.u8('M');
    out.u32(26 + 171264);
    out.u32(0);
    out.u32(26);
    out.u32(12);
    out.u16(256);
    out.u16(223);
    out.u16(1);
    out.u16(24);
    for (int row = 222; row >= 0; --row)
        for (int x = 0; x < 256; ++x) {
            out.u8(uint8_t(x ^ row));
            out.u8(uint8_t(row));
            out.u8(uint8_t(x));
        }
    return file;
}

void expectSnapshotPixels(const Picture& picture) {
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 223);
    for (int y : {0, 1, 111, 222})
        for (int x : {0, 5, 255}) {
            const uint8_t* p = picture.row(size_t(y)) + x * 3;
            EXPECT_EQ(rgb({p[0], p[1], p[2]}), rgb({x, y, x ^ y})) << x << "," << y;
        }
}

TEST(SnapshotBmp, RewrittenWithTheStandardHeaderAndDecoded) {
    // clang-format off
    const std::vector<uint8_t> header = rgb({
        'B', 'M',
        0x36, 0x9D, 0x02, 0,  // 171,318
        0, 0, 0, 0,
        54, 0, 0, 0,
        40, 0, 0, 0,
        0, 1, 0, 0,           // 256
        223, 0, 0, 0,
        1, 0,
        24, 0,
        0, 0, 0, 0,
        0x00, 0x9D, 0x02, 0,  // 171,264
        0x13, 0x0B, 0, 0,     // 2835
        0x13, 0x0B, 0, 0,
        0, 0, 0, 0,
        0, 0, 0, 0});
    // clang-format on
    EXPECT_EQ(SnapshotBmpHeader(), header);

    std::vector<uint8_t> emulatorFile = emulatorSnapshot();
    emulatorFile.push_back(0x55);  // anything after the pixels is dropped
    std::optional<std::vector<uint8_t>> rewritten = rewriteSnapshotBmp(emulatorFile);
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(rewritten->size(), 171318u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), rewritten->begin()));
    EXPECT_TRUE(std::equal(rewritten->begin() + 54, rewritten->end(), emulatorFile.begin() + 26));

    std::optional<Picture> picture = decodeBmp(*rewritten);
    ASSERT_TRUE(picture);
    expectSnapshotPixels(*picture);
    // The emulator's own header form decodes as well, to the same picture.
    EXPECT_EQ(decodeBmp(emulatorFile), picture);
}

TEST(SnapshotBmp, ShortScreenshotIsNotRewritten) {
    std::vector<uint8_t> file = emulatorSnapshot();
    file.pop_back();
    EXPECT_FALSE(rewriteSnapshotBmp(file));
}

// Palette and true-colour bitmaps, rows bottom-up and top-down, each decoded to its pixels.
TEST(BmpDecode, PalettesRowOrdersAndPadding) {
    std::vector<uint8_t> fullPalette(256 * 4);
    for (size_t i = 0; i < 256; ++i) fullPalette[i * 4 + 2] = uint8_t(i);  // red = index
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int width, height;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        // 3 x 2 pixels, 4 colours (blue, green, red, reserved); rows padded to 4 bytes.
        {"palette with padded bottom-up rows",
         bmpFile(3, 2, 8, rgb({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 10, 20, 30, 0}),
                 rgb({3, 2, 1, 0xEE,    // bottom row
                      0, 1, 2, 0xEE}),  // top row
                 4),
         3, 2,
         rgb({0, 0, 0, 0, 0, 255, 0, 255, 0,  //
              30, 20, 10, 0, 255, 0, 0, 0, 255})},
        {"full palette when no count is given", bmpFile(1, 1, 8, fullPalette, rgb({200, 0, 0, 0})),
         1, 1, rgb({200, 0, 0})},
        {"colour beyond the palette is black",
         bmpFile(2, 1, 8, rgb({1, 2, 3, 0, 4, 5, 6, 0}), rgb({1, 5, 0, 0}), 2), 2, 1,
         rgb({6, 5, 4, 0, 0, 0})},
        // Negative height: the first stored row is the top one. The file stops right after the
        // last pixel, without the row's padding.
        {"top-down rows, the last without padding",
         bmpFile(2, -2, 24, {},
                 rgb({1, 2, 3, 4, 5, 6, 0, 0,  //
                      7, 8, 9, 10, 11, 12})),
         2, 2, rgb({3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Picture> picture = decodeBmp(c.file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(picture->pixels, c.pixels);
    }
}

}  // namespace
}  // namespace qvr::test
