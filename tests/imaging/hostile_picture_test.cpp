// Damaged and hostile picture files: every decoder refuses each one cleanly, without reading
// past the data (the sanitizer build runs this too) and without allocating for a size the file
// cannot back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/picture_fixtures.h"

namespace qvr::test {
namespace {

// One test input: its format, its bytes and the outcome expected. The intact bases are listed with
// decodes true, which shows that each refusal comes from the damage and not from the base.
struct HostileFile {
    std::string name;
    PictureFormat format;
    std::vector<uint8_t> bytes;
    bool decodes = false;  // only the intact files the damaged ones are made from
};

using Bytes = std::vector<uint8_t>;

// Takes the file by value, so each damaged variant is a fresh copy and the shared base stays
// intact for the next one.
Bytes changed(Bytes file, const std::function<void(Bytes&)>& change) {
    change(file);
    return file;
}
// Returns a copy holding only the first size bytes.
Bytes cut(Bytes file, size_t size) {
    file.resize(size);
    return file;
}
// The write goes straight through data(), so at plus four here, or two below, must lie inside the
// file.
void putLe32(Bytes& file, size_t at, uint32_t value) { writeLe32(file.data() + at, value); }
void putLe16(Bytes& file, size_t at, uint16_t value) { writeLe16(file.data() + at, value); }
// JPEG header fields are big-endian, high byte first, unlike the BMP and PCX fields written above.
void putBe16(Bytes& file, size_t at, uint16_t value) {
    file[at] = uint8_t(value >> 8);
    file[at + 1] = uint8_t(value);
}

// Offsets follow bmpFile's layout: pixel offset at 10, information header size at 14, width at 18,
// height at 22, planes at 26, bits per pixel at 28, compression at 30, colours used at 46.
std::vector<HostileFile> bmpFiles() {
    // 2 x 2 24-bit, rows of 6 bytes padded to 8; 2 x 2 8-bit with a 2-colour palette.
    const Bytes colour = bmpFile(2, 2, 24, {}, Bytes(16, 0x40));
    // A palette of two colours and rows of indices 0,1 and 1,0, each padded to four bytes. That
    // makes 54 + 8 + 8 = 70 bytes, the same size as colour with 54 + 16.
    const Bytes indexed =
        bmpFile(2, 2, 8, rgb({1, 2, 3, 0, 4, 5, 6, 0}), rgb({0, 1, 0, 0, 1, 0, 0, 0}), 2);
    const auto bmp = [](std::string name, Bytes bytes) {
        return HostileFile{"bmp " + name, PictureFormat::bmp, std::move(bytes)};
    };
    // Last row cut keeps 13 of the 14 pixel bytes the two rows need (8 for the padded first row, 6
    // for the unpadded last one). Lowest height is the most negative 32-bit value, and its
    // magnitude fits no int32_t.
    return {
        {"bmp intact", PictureFormat::bmp, colour, true},
        {"bmp intact with palette", PictureFormat::bmp, indexed, true},
        bmp("empty", {}),
        bmp("wrong magic", changed(colour, [](Bytes& f) { f[1] = 'X'; })),
        bmp("truncated header", cut(colour, 30)),
        bmp("zero width", changed(colour, [](Bytes& f) { putLe32(f, 18, 0); })),
        bmp("zero height", changed(colour, [](Bytes& f) { putLe32(f, 22, 0); })),
        bmp("side over the limit", changed(colour, [](Bytes& f) { putLe32(f, 18, 100000); })),
        bmp("pixels over the limit", changed(colour,
                                             [](Bytes& f) {
                                                 // 16384 x 16384 is 268,435,456 pixels, 805,306,368
                                                 // bytes of RGB, claimed by a 70-byte file.
                                                 putLe32(f, 18, 16384);
                                                 putLe32(f, 22, 16384);
                                             })),
        bmp("lowest height", changed(colour, [](Bytes& f) { putLe32(f, 22, 0x80000000u); })),
        bmp("large size, few bytes", changed(colour,
                                             [](Bytes& f) {
                                                 // At 4096 wide a padded row is 12,288 bytes, so 4096
                                                 // rows claim 50,331,648 bytes of pixels while the
                                                 // file holds 16.
                                                 putLe32(f, 18, 4096);
                                                 putLe32(f, 22, 4096);
                                             })),
        bmp("last row cut", cut(colour, 54 + 13)),
        bmp("pixels past the end", changed(colour, [](Bytes& f) { putLe32(f, 10, 1000); })),
        bmp("16 bits per pixel", changed(colour, [](Bytes& f) { putLe16(f, 28, 16); })),
        bmp("run-length compressed", changed(indexed, [](Bytes& f) { putLe32(f, 30, 1); })),
        bmp("no planes", changed(colour, [](Bytes& f) { putLe16(f, 26, 0); })),
        bmp("unknown header size", changed(colour, [](Bytes& f) { putLe32(f, 14, 20); })),
        bmp("header size past the end",
            changed(indexed, [](Bytes& f) { putLe32(f, 14, 0x7FFFFFF0u); })),
        bmp("palette over 256 colours", changed(indexed, [](Bytes& f) { putLe32(f, 46, 300); })),
        bmp("palette past the end", changed(indexed, [](Bytes& f) { putLe32(f, 46, 256); })),
    };
}

// Offsets follow pcxFile: encoding at 2, bits per plane at 3, left at 4, top at 6, right at 8,
// bottom at 10, planes at 65, bytes per plane line at 66. The colour base is 128 header bytes plus
// 11 of run data, 139 in all.
std::vector<HostileFile> pcxFiles() {
    const Bytes colour =
        pcxFile(2, 2, 3, 2, rgb({10, 20, 30, 40, 0xC4, 9, 50, 60, 70, 0xC1, 0xC5}));
    // Six run-length bytes for two 4-byte lines, then the 769-byte palette block, so its marker
    // sits 769 bytes from the end.
    Bytes data = rgb({0x01, 0xC2, 200, 0x00, 0xC4, 7});
    const Bytes palette = pcxPalette();
    data.insert(data.end(), palette.begin(), palette.end());
    const Bytes indexed = pcxFile(3, 2, 1, 4, data);
    const auto pcx = [](std::string name, Bytes bytes) {
        return HostileFile{"pcx " + name, PictureFormat::pcx, std::move(bytes)};
    };
    // Data cut drops 70, 0xC1 and 0xC5. Run without its value drops only 0xC5, so the file ends on
    // a run count. Run past the end turns the final count into five, but after 4 + 4 + 3 bytes
    // only 1 of the picture's 12 remains. No palette keeps the header and run data only.
    return {
        {"pcx intact", PictureFormat::pcx, colour, true},
        {"pcx intact with palette", PictureFormat::pcx, indexed, true},
        pcx("empty", {}),
        pcx("wrong manufacturer", changed(colour, [](Bytes& f) { f[0] = 0x0B; })),
        pcx("truncated header", cut(colour, 60)),
        pcx("header only", cut(colour, 128)),
        pcx("not run-length encoded", changed(colour, [](Bytes& f) { f[2] = 0; })),
        pcx("1 bit per pixel", changed(indexed, [](Bytes& f) { f[3] = 1; })),
        pcx("four planes", changed(colour, [](Bytes& f) { f[65] = 4; })),
        pcx("right edge left of the left", changed(colour, [](Bytes& f) { putLe16(f, 4, 5); })),
        pcx("bottom edge above the top", changed(colour, [](Bytes& f) { putLe16(f, 6, 5); })),
        pcx("side over the limit", changed(colour,
                                           [](Bytes& f) {
                                               // A right edge of 20000 makes the width 20001. A
                                               // line length of 20002 stays even and not below the
                                               // width, so the line length is not what gets the
                                               // file refused.
                                               putLe16(f, 8, 20000);
                                               putLe16(f, 66, 20002);
                                           })),
        pcx("pixels over the limit", changed(colour,
                                             [](Bytes& f) {
                                                 // Edges of 16383 give 16384 x 16384 pixels, with
                                                 // lines exactly as long as the width.
                                                 putLe16(f, 8, 16383);
                                                 putLe16(f, 10, 16383);
                                                 putLe16(f, 66, 16384);
                                             })),
        pcx("large size, few bytes", changed(colour,
                                             [](Bytes& f) {
                                                 // 4096 x 4096 is claimed over 11 bytes of run data.
                                                 putLe16(f, 8, 4095);
                                                 putLe16(f, 10, 4095);
                                                 putLe16(f, 66, 4096);
                                             })),
        pcx("scanline shorter than the width",
            changed(colour, [](Bytes& f) { putLe16(f, 66, 1); })),
        pcx("data cut", cut(colour, colour.size() - 3)),
        pcx("run without its value", cut(colour, colour.size() - 1)),
        pcx("run past the picture's end",
            changed(colour, [](Bytes& f) { f[f.size() - 2] = 0xC5; })),
        pcx("no palette marker", changed(indexed, [](Bytes& f) { f[f.size() - 769] = 0; })),
        pcx("palette cut", cut(indexed, indexed.size() - 1)),
        pcx("no palette", cut(indexed, 128 + 6)),
    };
}

// PNG variants around a 2 x 1 RGB base whose one row is filter byte 0 and two pixels.
std::vector<HostileFile> pngFiles() {
    const Bytes rows = rgb({0, 1, 2, 3, 4, 5, 6});
    const Bytes colour = pngFile(2, 1, 8, 2, rows);
    const auto png = [](std::string name, Bytes bytes) {
        return HostileFile{"png " + name, PictureFormat::png, std::move(bytes)};
    };
    // The first 33 bytes are the 8-byte signature and the 25-byte IHDR chunk (length, type, 13
    // data bytes, checksum), so the damaged stream follows a valid header.
    Bytes badStream(colour.begin(), colour.begin() + 33);  // signature and IHDR
    // appendPngChunk gives this chunk a correct checksum, so the refusal has to come from
    // inflating its data.
    appendPngChunk(badStream, "IDAT", rgb({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 2}));
    appendPngChunk(badStream, "IEND", {});
    // Header checksum wrong flips a bit of byte 19, the last width byte inside IHDR, without
    // recomputing the checksum. No end chunk drops the 12-byte IEND, and image data cut also
    // removes the last 8 bytes of IDAT. Too few rows declares height 2 over one row of data. 900
    // palette bytes are 300 colours.
    return {
        {"png intact", PictureFormat::png, colour, true},
        png("empty", {}),
        png("wrong signature", changed(colour, [](Bytes& f) { f[1] = 'Q'; })),
        png("truncated header", cut(colour, 20)),
        png("image data cut", cut(colour, colour.size() - 20)),
        png("no end chunk", cut(colour, colour.size() - 12)),
        png("header checksum wrong", changed(colour, [](Bytes& f) { f[19] ^= 1; })),
        png("zero width", pngFile(0, 1, 8, 2, rows)),
        png("side over the limit", pngFile(100000, 1, 8, 2, rows)),
        png("pixels over the limit", pngFile(16384, 16384, 8, 2, rows)),
        png("bit depth 3", pngFile(2, 1, 3, 0, rgb({0, 0}))),
        png("palette missing", pngFile(2, 1, 8, 3, rgb({0, 0, 0}))),
        png("palette of 300 colours", pngFile(2, 1, 8, 3, rgb({0, 0, 0}), Bytes(900, 1))),
        png("too few rows", pngFile(2, 2, 8, 2, rows)),
        png("damaged deflate stream", badStream),
    };
}

// Damaged copies patch the baseline start-of-frame segment: height at frame + 5, width at frame +
// 7 and component count at frame + 9.
std::vector<HostileFile> jpegFiles() {
    const Bytes colour = *encodeJpeg(gradientPicture(16, 16));
    const uint8_t startOfFrame[] = {0xFF, 0xC0};
    // Offset of the first 0xFF 0xC0 pair in the encoded file.
    const size_t frame = size_t(std::search(colour.begin(), colour.end(), std::begin(startOfFrame),
                                            std::end(startOfFrame)) -
                                colour.begin());
    const auto jpeg = [](std::string name, Bytes bytes) {
        return HostileFile{"jpeg " + name, PictureFormat::jpg, std::move(bytes)};
    };
    // Wrong magic turns the start-of-image marker's second byte into that of end-of-image. No
    // picture is those two markers with nothing between them.
    return {
        {"jpeg intact", PictureFormat::jpg, colour, true},
        jpeg("empty", {}),
        jpeg("wrong magic", changed(colour, [](Bytes& f) { f[1] = 0xD9; })),
        jpeg("truncated header", cut(colour, 30)),
        jpeg("data cut", cut(colour, colour.size() / 2 + 100)),
        jpeg("no picture", rgb({0xFF, 0xD8, 0xFF, 0xD9})),
        jpeg("zero height", changed(colour, [&](Bytes& f) { putBe16(f, frame + 5, 0); })),
        jpeg("zero width", changed(colour, [&](Bytes& f) { putBe16(f, frame + 7, 0); })),
        jpeg("pixels over the limit", changed(colour,
                                              [&](Bytes& f) {
                                                  // 60000 x 60000 fits the 16-bit fields yet is far
                                                  // past the pixel limit.
                                                  putBe16(f, frame + 5, 60000);
                                                  putBe16(f, frame + 7, 60000);
                                              })),
        jpeg("taller than any screen", changed(colour,
                                               [&](Bytes& f) {
                                                   // 16384 rows of 4096: the width is allowed, but the
                                                   // height is four times the 4096 side limit.
                                                   putBe16(f, frame + 5, 16384);
                                                   putBe16(f, frame + 7, 4096);
                                               })),
        jpeg("no components", changed(colour, [&](Bytes& f) { f[frame + 9] = 0; })),
    };
}

// Every file of every family is checked, and EXPECT keeps going after a mismatch, so each failing
// variant is reported by its name.
TEST(HostilePictures, EveryDecoderRefusesEachDamagedFile) {
    std::vector<HostileFile> files;
    // Each family is a plain function pointer. Its files are moved out of the temporary vector it
    // returns.
    for (auto* family : {bmpFiles, pcxFiles, pngFiles, jpegFiles})
        for (HostileFile& file : family()) files.push_back(std::move(file));
    for (const HostileFile& file : files)
        EXPECT_EQ(decodePicture(file.bytes, file.format).has_value(), file.decodes) << file.name;
}

// Complete, well-formed pictures of each size: what decides is the size alone. A small file may
// claim a picture far larger than any screen; it is refused from its header. (Pictures near the
// pixel limit are made as BMP only, which is quick to build.)
TEST(HostilePictures, OnlyPicturesThatFitAScreenAreDecoded) {
    // Sizes around both limits: no side over 4096 and no more than 4096 x 2304 = 9,437,184 pixels.
    // 3000 x 3200 = 9,600,000 is refused even though each side is under 4096.
    struct Size {
        uint32_t width, height;
        bool decodes;
    };
    const Size sizes[] = {
        {8, 4096, true},    {4096, 8, true},     {8, 4097, false},    {4097, 8, false},
        {4096, 2304, true}, {4096, 2305, false}, {3000, 3200, false},
    };
    for (const Size& size : sizes) {
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height);
        // BMP rows pad to four bytes, so width 4097 needs 12,291 bytes, rounded up to 12,292.
        const size_t stride = (size_t(size.width) * 3 + 3) / 4 * 4;
        const Bytes bmp = bmpFile(int32_t(size.width), int32_t(size.height), 24, {},
                                  Bytes(stride * size.height, 0x80));
        EXPECT_EQ(decodePicture(bmp, PictureFormat::bmp).has_value(), size.decodes) << name;
        // Only the thin sizes go on to JPEG and PNG; the largest of them, 8 x 4097, is 32,776
        // pixels.
        if (uint64_t(size.width) * size.height > 65536) continue;
        const Picture picture{int32_t(size.width), int32_t(size.height),
                              Bytes(size_t(size.width) * size.height * 3, 0x80)};
        // If the encoder declines, the empty file decodes to nothing, so a refused size still
        // matches.
        EXPECT_EQ(
            decodePicture(encodeJpeg(picture).value_or(Bytes{}), PictureFormat::jpg).has_value(),
            size.decodes)
            << name;
        // Each PNG row is filter byte 0 followed by width x 3 samples, the raw form pngFile
        // deflates.
        Bytes rows;
        for (uint32_t y = 0; y < size.height; ++y) {
            rows.push_back(0);
            rows.insert(rows.end(), size_t(size.width) * 3, 0x80);
        }
        EXPECT_EQ(decodePicture(pngFile(size.width, size.height, 8, 2, rows), PictureFormat::png)
                      .has_value(),
                  size.decodes)
            << name;
    }
}

}  // namespace
}  // namespace qvr::test
