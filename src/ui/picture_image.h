#pragma once
// The imaging facility's picture buffers as Qt images and back, for drawing and for pictures
// drawn by the program.
#include <QImage>

#include "imaging/picture.h"

namespace qvr {

// A copy of the picture; a null image for an empty or damaged one.
QImage imageOf(const Picture& picture);
// The image's pixels as red, green, blue; any alpha is dropped.
Picture pictureOf(const QImage& image);

}  // namespace qvr
