/*
 * Helpers for drawn skins: window rectangles are shifted into background-picture coordinates, cut
 * out of a background or grown around groups of controls, and the drawn results are packed as
 * named package files.
 */
#include "ui/skin_art_kit.h"

#include "imaging/picture_file.h"
#include "ui/main_window_layout.h"
#include "ui/picture_image.h"

namespace qvr::skin_art {

// Subtracts the background's origin, so the window point (10,10) becomes (8,8) in the picture.
QRect inPicture(const QRect& windowRect) { return windowRect.translated(-kBackgroundOrigin); }

QImage cut(const QImage& background, const QRect& windowRect) {
    return background.copy(inPicture(windowRect));
}

QRect buttonRect(size_t button) { return mainWindowControlRect(kSkinButtons[button]); }

// united() treats the starting null rectangle as empty, so the result is the bounding box of the
// listed controls before the margin is added.
QRect around(std::initializer_list<int> controls, int margin) {
    QRect united;
    for (int id : controls) united = united.united(mainWindowControlRect(id));
    return united.adjusted(-margin, -margin, margin, margin);
}

QFont artFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial", "Helvetica"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

const char* const kButtonLabels[10] = {
    "ZSNES\nGeneral", "ZSNES\nThis Game", "Frontend",   "Scan", "Colours",
    "Skins",          "Compress",         "ROM Report", "?",    "<->"};

SkinFile pictureFile(const std::string& name, const QImage& image, PictureFormat format) {
    // A picture that cannot be encoded still becomes a file, with no bytes, rather than being left
    // out of the package.
    return {name, encodePicture(pictureOf(image), format).value_or(std::vector<uint8_t>{})};
}

SkinFile coloursFile(const ColourScheme& scheme) {
    return {"colours.dat", std::vector<uint8_t>(scheme.bytes.begin(), scheme.bytes.end())};
}

SkinFile skinDatFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    // Keys and values are written as they are between the separators; nothing in them is escaped.
    for (const auto& [key, value] : entries) text += key + " = \"" + value + "\"\r\n";
    return {"SKIN.DAT", std::vector<uint8_t>(text.begin(), text.end())};
}

Rgb rgbOf(const QColor& colour) {
    // The alpha channel is dropped, since an Rgb holds only red, green and blue.
    return {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue())};
}

void setColours(ColourScheme& scheme, ColourComponent component, const QColor& text,
                const QColor& back) {
    scheme.setForeground(component, rgbOf(text));
    scheme.setBackground(component, rgbOf(back));
}

}  // namespace qvr::skin_art
