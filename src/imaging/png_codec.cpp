#include "imaging/png_codec.h"

#include <png.h>

#include <cstring>
#include <new>

// libpng reports errors by longjmp. Every function below that calls setjmp keeps only plain C
// values in its own frame and holds the C++ objects (the picture, the output buffer, the row
// table) behind pointers from its caller, so a jump skips no destructor and leaves no object
// half-changed in a frame that it unwinds.

namespace qvr {

namespace {

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

[[noreturn]] void failPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignorePngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->pos) png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

// The libpng structures of one read or one write, destroyed on every way out.
class PngHandle {
public:
    enum class Use { read, write };
    explicit PngHandle(Use use)
        : use_(use),
          png_(use == Use::read ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng,
                                                         ignorePngWarning)
                                : png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng,
                                                          ignorePngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngHandle() {
        if (use_ == Use::read)
            png_destroy_read_struct(&png_, &info_, nullptr);
        else
            png_destroy_write_struct(&png_, &info_);
    }
    PngHandle(const PngHandle&) = delete;
    PngHandle& operator=(const PngHandle&) = delete;

    bool ready() const { return info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    Use use_;
    png_structp png_;
    png_infop info_;
};

// Reads up to the image data and asks libpng for 8-bit RGB rows whatever the file holds.
bool readPngHeader(png_structp png, png_infop info, PngSource* source) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readPngBytes);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readPngRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);  // a file cut after its pixels fails here
    return true;
}

void writePngBytes(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) png_error(png, "out of memory");
}

void flushPng(png_structp) {}

bool writePngFile(png_structp png, png_infop info, const Picture* picture,
                  std::vector<uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, writePngBytes, flushPng);
    // Snapshots are written after every run while the user waits: the fastest deflate level
    // costs a fraction of the default's time for files little larger.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(picture->width), png_uint_32(picture->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < png_uint_32(picture->height); ++y)
        png_write_row(png, picture->row(y));
    png_write_end(png, info);
    return true;
}

}  // namespace

std::optional<Picture> decodePng(std::span<const uint8_t> file) {
    PngHandle reader(PngHandle::Use::read);
    PngSource source{file.data(), file.size(), 0};
    if (!reader.ready() || !readPngHeader(reader.png(), reader.info(), &source))
        return std::nullopt;
    const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    if (png_get_channels(reader.png(), reader.info()) != 3 ||
        png_get_rowbytes(reader.png(), reader.info()) != size_t(width) * 3)
        return std::nullopt;
    std::optional<Picture> picture = makePicture(width, height);
    if (!picture) return std::nullopt;
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = picture->row(y);
    if (!readPngRows(reader.png(), rows.data())) return std::nullopt;
    return picture;
}

std::optional<std::vector<uint8_t>> encodePng(const Picture& picture) {
    PngHandle writer(PngHandle::Use::write);
    std::vector<uint8_t> out;
    if (!writer.ready() || !writePngFile(writer.png(), writer.info(), &picture, &out))
        return std::nullopt;
    return out;
}

}  // namespace qvr
