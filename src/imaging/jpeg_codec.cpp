#include "imaging/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs size_t and FILE declared before it
#include <cstdlib>
#include <cstring>
#include <memory>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// libjpeg reports errors through the error manager, which jumps back with longjmp. As with
// libpng, the functions that call setjmp keep only plain C values in their frames; the picture
// and the output buffer belong to their callers.

namespace qvr {

namespace {

// A decoder never needs more than this: a progressive picture at the size limit keeps its
// coefficients (2 bytes each, 3 components) in about 57 MB.
constexpr long kMaxJpegMemory = 96L << 20;

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

[[noreturn]] void failJpeg(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings are silent, except that data ending before the picture does makes the file damaged
// (libjpeg would fill the rest with grey).
void warnJpeg(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) failJpeg(cinfo);
}

void silentJpeg(j_common_ptr) {}

void useErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    errors.manager.emit_message = warnJpeg;
    errors.manager.output_message = silentJpeg;
}

// One compression or decompression with its error manager, destroyed on every way out.
template <class Info>
struct JpegSession {
    JpegSession() {
        std::memset(&cinfo, 0, sizeof cinfo);
        useErrors(errors);
        cinfo.err = &errors.manager;
    }
    ~JpegSession() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&cinfo)); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    Info cinfo;
    JpegErrors errors;
};

bool readJpegHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data,
                    size_t size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = JCS_RGB;
    return true;
}

bool readJpegRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, Picture* picture) {
    if (setjmp(errors->jump)) return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3 || cinfo->output_width != JDIMENSION(picture->width) ||
        cinfo->output_height != JDIMENSION(picture->height))
        return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = picture->row(cinfo->output_scanline);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool writeJpegFile(jpeg_compress_struct* cinfo, JpegErrors* errors, const Picture* picture,
                   int quality, unsigned char** buffer, unsigned long* size) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = JDIMENSION(picture->width);
    cinfo->image_height = JDIMENSION(picture->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg takes rows as writable but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(picture->row(cinfo->next_scanline));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

std::optional<Picture> decodeJpeg(std::span<const uint8_t> file) {
    JpegSession<jpeg_decompress_struct> session;
    if (!readJpegHeader(&session.cinfo, &session.errors, file.data(), file.size()))
        return std::nullopt;
    std::optional<Picture> picture =
        makePicture(session.cinfo.image_width, session.cinfo.image_height);
    if (!picture || !readJpegRows(&session.cinfo, &session.errors, &*picture)) return std::nullopt;
    return picture;
}

std::optional<std::vector<uint8_t>> encodeJpeg(const Picture& picture, int quality) {
    JpegSession<jpeg_compress_struct> session;
    unsigned char* buffer = nullptr;  // jpeg_mem_dest allocates it; it outlives the session
    unsigned long size = 0;
    const bool written =
        writeJpegFile(&session.cinfo, &session.errors, &picture, quality, &buffer, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    if (!written) return std::nullopt;
    return std::vector<uint8_t>(buffer, buffer + size);
}

}  // namespace qvr
