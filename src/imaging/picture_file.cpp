/*
 * Sends picture bytes to the codec for a format, and puts file reading and writing around them.
 * Loading resolves the path, reads at most kMaxPictureFileSize bytes and then decodes; saving
 * checks the picture, encodes it and then writes the file atomically. Decoding, encoding and
 * loading turn an out-of-memory exception into nullopt, so callers get one kind of result for data
 * that is undecodable, unreadable or too large.
 */
#include "imaging/picture_file.h"

#include <new>

#include "imaging/bmp_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/pcx_codec.h"
#include "imaging/png_codec.h"
#include "platform/file_system.h"

namespace qvr {

std::optional<Picture> decodePicture(std::span<const uint8_t> file, PictureFormat format) {
    try {
        switch (format) {
            case PictureFormat::bmp:
                return decodeBmp(file);
            case PictureFormat::png:
                return decodePng(file);
            case PictureFormat::pcx:
                return decodePcx(file);
            case PictureFormat::jpg:
                return decodeJpeg(file);
        }
    } catch (const std::bad_alloc&) {
    }
    // A format value outside the four cases falls through the switch and ends here.
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> encodePicture(const Picture& picture, PictureFormat format) {
    // Encoders walk rows by width and height, so a picture whose buffer does not match its stated
    // size is refused before any encoder reads it.
    if (!picture.valid()) return std::nullopt;
    try {
        switch (format) {
            case PictureFormat::bmp:
                return encodeBmp(picture);
            case PictureFormat::png:
                return encodePng(picture);
            case PictureFormat::pcx:
                return encodePcx(picture);
            case PictureFormat::jpg:
                return encodeJpeg(picture);
        }
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

std::optional<Picture> loadPictureFile(const std::string& path, PictureFormat format) {
    try {
        std::optional<std::vector<uint8_t>> file =
            platform::readWholeFile(path, kMaxPictureFileSize);
        if (file) return decodePicture(*file, format);
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

std::optional<Picture> LoadPicture(const std::string& path, PictureFormat format) {
    // The path goes through picturePathFor for this format before it is resolved; when it does not
    // resolve, nothing is read.
    std::optional<std::string> found = platform::resolvePath(picturePathFor(path, format));
    if (!found) return std::nullopt;
    return loadPictureFile(*found, format);
}

SavePictureResult savePicture(const std::string& path, const Picture& picture, PictureFormat format,
                              platform::Durability durability) {
    std::optional<std::vector<uint8_t>> file = encodePicture(picture, format);
    // A failed encoding and a failed write give different results, so a caller can tell a bad
    // picture from a failed file write.
    if (!file) return SavePictureResult::notEncoded;
    return platform::writeFileAtomically(path, file->data(), file->size(), durability).ok()
               ? SavePictureResult::saved
               : SavePictureResult::notWritten;
}

}  // namespace qvr
