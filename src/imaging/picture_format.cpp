/*
 * Maps picture formats to upper-case extensions and back: the base name of a path picks a format,
 * and a path's last four characters give way to an extension.
 */
#include "imaging/picture_format.h"

#include <array>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// Search order for pictureFormatOf: a name holding both ".BMP" and ".PNG" gets BMP.
constexpr std::array kFormats{PictureFormat::bmp, PictureFormat::png, PictureFormat::pcx,
                              PictureFormat::jpg};

}  // namespace

const char* pictureExtension(PictureFormat format) {
    switch (format) {
        case PictureFormat::bmp:
            return ".BMP";
        case PictureFormat::png:
            return ".PNG";
        case PictureFormat::pcx:
            return ".PCX";
        case PictureFormat::jpg:
            return ".JPG";
    }
    return ".BMP";
}

PictureFormat pictureFormatOf(const std::string& path, PictureFormat fallback) {
    const std::string name = platform::baseName(path);
    for (PictureFormat format : kFormats)
        if (platform::containsIgnoreCase(name, pictureExtension(format))) return format;
    return fallback;
}

std::string picturePathFor(const std::string& path, PictureFormat format) {
    // A path under four characters is replaced whole: "ab" with JPG gives ".JPG".
    return path.substr(0, path.size() < 4 ? 0 : path.size() - 4) + pictureExtension(format);
}

}  // namespace qvr
