#pragma once
// What the drawn skins share: the window's geometry as a skin sees it (the background picture
// starts 2 pixels inside the window), pictures cut from a background so that buttons and the
// logo sit on it seamlessly, and the files of a package.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <string>
#include <utility>
#include <vector>

#include "imaging/picture_format.h"
#include "model/colour_scheme.h"
#include "skin/skin_package.h"

namespace qvr::skin_art {

// The part of the window a background picture covers.
inline constexpr QSize kBackgroundSize(634, 458);
inline constexpr QPoint kBackgroundOrigin(2, 2);

// A window rectangle in the background picture's coordinates.
QRect inPicture(const QRect& windowRect);
// The background's pixels behind a window rectangle.
QImage cut(const QImage& background, const QRect& windowRect);
// Where a panel button (in skin picture order) lies in the window.
QRect buttonRect(size_t button);
// The window rectangle around a group of controls, grown by `margin` on every side.
QRect around(std::initializer_list<int> controls, int margin);

QFont artFont(int pixelSize, bool bold);

// The texts a skin's buttons carry, in picture order.
extern const char* const kButtonLabels[10];

SkinFile pictureFile(const std::string& name, const QImage& image, PictureFormat format);
SkinFile coloursFile(const ColourScheme& scheme);
// SKIN.DAT: one KEY = "value" line for each pair, with CR LF line ends.
SkinFile skinDatFile(const std::vector<std::pair<std::string, std::string>>& entries);

Rgb rgbOf(const QColor& colour);
// Sets one component's two colours.
void setColours(ColourScheme& scheme, ColourComponent component, const QColor& text,
                const QColor& back);

}  // namespace qvr::skin_art
