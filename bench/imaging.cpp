// Decoding speed of the picture codecs on generated 640 x 480 pictures, next to the plain
// libraries on the same bytes (libpng's simplified png_image API, a bare libjpeg decode loop);
// the goal for our PNG and JPEG decoders is at most 1.2 times the library's time. Then the time
// the preview needs to load one snapshot file: a 640 x 480 PNG and a 256 x 223 BMP (goal 30 ms).
#include <png.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "imaging/bmp_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/pcx_codec.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "support/test_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr int kPasses = 40;

// Something like a game screen: a sky gradient, tiled ground with a few colours, and sprites
// with noise, so that neither run-length nor deflate has it too easy.
qvr::Picture screen(int32_t width, int32_t height) {
    qvr::Picture picture = *qvr::makePicture(uint64_t(width), uint64_t(height));
    std::mt19937 random(7);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.row(size_t(y)) + size_t(x) * 3;
            if (y < height / 2) {
                p[0] = uint8_t(40 + y / 4);
                p[1] = uint8_t(90 + y / 3);
                p[2] = uint8_t(220 - y / 8);
            } else {
                const bool brick = ((x / 16) + (y / 8)) % 2 == 0;
                p[0] = brick ? 150 : 110;
                p[1] = brick ? 80 : 60;
                p[2] = brick ? 40 : 30;
            }
            if ((x / 32 + y / 32) % 5 == 0) {
                const uint32_t noise = uint32_t(random());
                p[0] = uint8_t(noise);
                p[1] = uint8_t(noise >> 8);
                p[2] = uint8_t(noise >> 16);
            }
        }
    return picture;
}

double bestSeconds(const std::function<void()>& work) {
    double best = 1e9;
    for (int pass = 0; pass < kPasses; ++pass) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

bool libpngSimplified(const Bytes& file, Bytes& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

bool libjpegPlain(const Bytes& file, Bytes& pixels) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 3;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct Codec {
    const char* name;
    qvr::PictureFormat format;
    std::function<bool(const Bytes&, Bytes&)> library;  // empty: no library to compare with
};

}  // namespace

int main() {
    const qvr::Picture picture = screen(640, 480);
    const double megapixels = 640.0 * 480.0 / 1e6;
    const Codec codecs[] = {
        {"BMP", qvr::PictureFormat::bmp, {}},
        {"PCX", qvr::PictureFormat::pcx, {}},
        {"PNG", qvr::PictureFormat::png, libpngSimplified},
        {"JPEG", qvr::PictureFormat::jpg, libjpegPlain},
    };
    std::printf("640 x 480 pictures, best of %d runs each (ms per picture; Mpixel/s)\n", kPasses);
    std::printf("%-5s %9s %10s %10s %10s %10s %8s\n", "", "file KB", "encode", "decode", "library",
                "Mpx/s", "ratio");
    volatile size_t sink = 0;
    for (const Codec& codec : codecs) {
        const Bytes file = *qvr::encodePicture(picture, codec.format);
        const double encode =
            bestSeconds([&] { sink = sink + qvr::encodePicture(picture, codec.format)->size(); });
        const double decode = bestSeconds(
            [&] { sink = sink + qvr::decodePicture(file, codec.format)->pixels.size(); });
        std::printf("%-5s %9.1f %10.2f %10.2f", codec.name, double(file.size()) / 1024.0,
                    encode * 1e3, decode * 1e3);
        if (codec.library) {
            const double library = bestSeconds([&] {
                Bytes pixels;  // a fresh buffer each time, as our decoder allocates one
                if (codec.library(file, pixels)) sink = sink + pixels.size();
            });
            std::printf(" %10.2f %10.1f %8.3f\n", library * 1e3, megapixels / decode,
                        decode / library);
        } else {
            std::printf(" %10s %10.1f %8s\n", "-", megapixels / decode, "-");
        }
    }
    std::printf("ratio = our decode time / the library's (goal: at most 1.2)\n\n");

    // The preview loads a snapshot from its file each time it shows one.
    qvr::test::TestFolder folder;
    qvr::savePicture(folder.file("Game_1.png"), picture, qvr::PictureFormat::png);
    qvr::savePicture(folder.file("Game_2.bmp"), screen(256, 223), qvr::PictureFormat::bmp);
    const double png = bestSeconds([&] {
        sink = sink +
               qvr::LoadPicture(folder.file("Game_1.PNG"), qvr::PictureFormat::png)->pixels.size();
    });
    const double bmp = bestSeconds([&] {
        sink = sink +
               qvr::LoadPicture(folder.file("Game_2.BMP"), qvr::PictureFormat::bmp)->pixels.size();
    });
    std::printf("LoadPicture from file (goal: at most 30 ms each)\n");
    std::printf("  640 x 480 PNG: %6.2f ms\n", png * 1e3);
    std::printf("  256 x 223 BMP: %6.2f ms\n", bmp * 1e3);
    return 0;
}
