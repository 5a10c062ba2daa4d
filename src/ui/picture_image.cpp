/*
 * Copies pixels between picture buffers and RGB888 Qt images, one row at a time in each direction.
 */
#include "ui/picture_image.h"

#include <cstring>

namespace qvr {

QImage imageOf(const Picture& picture) {
    // Invalid or zero-sized pictures, and images Qt fails to allocate, come back null.
    if (!picture.valid() || picture.width == 0 || picture.height == 0) return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    if (image.isNull()) return {};
    // Qt pads its rows to four bytes; the picture's rows follow each other directly.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.row(size_t(y)), picture.rowBytes());
    return image;
}

Picture pictureOf(const QImage& image) {
    // Converting first lets every row be copied as three bytes per pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Picture picture{rgb.width(), rgb.height(), {}};
    picture.pixels.resize(picture.rowBytes() * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(picture.row(size_t(y)), rgb.constScanLine(y), picture.rowBytes());
    return picture;
}

}  // namespace qvr
