// "Default", the first-run skin: a midnight-blue window with rounded bays behind the preview,
// the game list, the control panel and the information panel; glossy indigo buttons; a gold
// logo; a dark screen for games without snapshots. The background is symmetric wherever the
// flip could show the difference, so it reads the same mirrored.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "ui/main_window_layout.h"
#include "ui/skin_art.h"
#include "ui/skin_art_kit.h"

namespace qvr {
namespace {

using namespace skin_art;
using namespace main_ids;

// Colours shared by the bays, the plate, the button outlines, the logo and the colour scheme.
const QColor kBay(18, 23, 55);
const QColor kBayEdge(74, 86, 184);
const QColor kScreen(7, 10, 26);
const QColor kOutline(10, 13, 41);
const QColor kGold(255, 214, 110);
const QColor kSoftBlue(150, 170, 240);

// Each bay is the rectangle `around` gives for the listed controls with the same 8; the screen and
// list bays take one control, the panel and information bays several.
QRect screenBay() { return around({kPreview}, 8); }
QRect listBay() { return around({kGameList}, 8); }
QRect panelBay() {
    return around({kLibrarySize, kLibrarySizeCaption, kRomCount, kRomCountCaption, kEmulatorGeneral,
                   kFrontendCfg, kRomReport},
                  8);
}
QRect infoBay() { return around({kInfoLegend, kInfoValues}, 8); }

void drawBay(QPainter& p, const QRect& windowRect) {
    // The half-pixel inset centres the 1-pixel pen on whole pixels under antialiasing, so the edge
    // stays sharp and within the rectangle.
    const QRectF r = QRectF(inPicture(windowRect)).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 3-pixel dark stroke goes first, then the edge and fill are drawn over it on the same path,
    // leaving a dark halo outside the edge.
    p.setPen(QPen(QColor(38, 44, 110), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 12, 12);
    p.setPen(QPen(kBayEdge, 1));
    p.setBrush(kBay);
    p.drawRoundedRect(r, 12, 12);
}

QImage background() {
    // RGB32 has no alpha, so every translucent layer below blends into an opaque picture.
    QImage image(kBackgroundSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double middle = kBackgroundSize.width() / 2.0;  // the mirror's axis

    QLinearGradient sky(0, 0, 0, kBackgroundSize.height());
    sky.setColorAt(0, QColor(30, 35, 86));
    sky.setColorAt(1, QColor(11, 14, 43));
    p.fillRect(image.rect(), sky);
    // Centred 40 pixels above the top edge, so only the lower part of the glow falls on the
    // picture.
    QRadialGradient glow(QPointF(middle, -40), 460);
    glow.setColorAt(0, QColor(110, 120, 255, 90));
    glow.setColorAt(1, QColor(110, 120, 255, 0));
    p.fillRect(image.rect(), glow);
    // A faint grid of dots, laid out from the axis so that it mirrors onto itself.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // Dots start 6 pixels from the axis and step by 12, drawn in pairs at middle - dx and middle +
    // dx; e.g. dx 6, 18 and 30 give pairs 12, 36 and 60 pixels apart.
    for (double dx = 6; dx < middle; dx += 12)
        for (double y = 6; y < kBackgroundSize.height(); y += 12) {
            p.drawEllipse(QPointF(middle - dx, y), 0.8, 0.8);
            p.drawEllipse(QPointF(middle + dx, y), 0.8, 0.8);
        }

    // A beam down the middle with four lights, between the two columns.
    QLinearGradient beam(0, 20, 0, 440);
    // The gradient spans y 20 to 440, the same as the 2-pixel strip centred on the axis, so the
    // beam fades out at both ends and peaks midway.
    beam.setColorAt(0, QColor(90, 103, 255, 0));
    beam.setColorAt(0.5, QColor(120, 133, 255, 170));
    beam.setColorAt(1, QColor(90, 103, 255, 0));
    p.fillRect(QRectF(middle - 1, 20, 2, 420), beam);
    const QColor lights[] = {QColor(224, 64, 74), QColor(240, 192, 64), QColor(64, 184, 96),
                             QColor(64, 112, 224)};
    for (int i = 0; i < 4; ++i) {
        // The lights sit on the axis at y 150, 202, 254 and 306.
        const QPointF centre(middle, 150 + 52 * i);
        QRadialGradient halo(centre, 9);
        // Each halo takes its light's colour, from alpha 150 at the centre to 0 at radius 9.
        halo.setColorAt(0, QColor(lights[i].red(), lights[i].green(), lights[i].blue(), 150));
        halo.setColorAt(1, QColor(lights[i].red(), lights[i].green(), lights[i].blue(), 0));
        p.setBrush(halo);
        p.drawEllipse(centre, 9, 9);
        p.setBrush(lights[i]);
        p.setPen(QPen(kOutline, 1));
        p.drawEllipse(centre, 3.5, 3.5);
        // The pen is cleared again so that the next halo has no outline.
        p.setPen(Qt::NoPen);
    }

    // The bays are drawn after the dots and the beam, so they cover them.
    for (const QRect& bay : {screenBay(), listBay(), panelBay(), infoBay()}) drawBay(p, bay);
    // The preview's own screen, dark when there is nothing to show.
    const QRectF screen =
        QRectF(inPicture(mainWindowControlRect(kPreview))).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(43, 50, 112), 1));
    p.setBrush(kScreen);
    p.drawRoundedRect(screen, 4, 4);
    // A small plate for the control panel's check box.
    const QRectF plate =
        QRectF(inPicture(mainWindowControlRect(kShowPanel))).adjusted(-3.5, -2.5, 3.5, 3.5);
    // The check box's rectangle grows by 3.5 on the left, right and bottom and by 2.5 at the top;
    // the halves keep the 1-pixel pen sharp.
    p.setPen(QPen(kBayEdge, 1));
    p.setBrush(kBay);
    p.drawRoundedRect(plate, 4, 4);
    return image;
}

// The die of "?" and the arrows of the flip; the other buttons carry words.
void drawGlyph(QPainter& p, size_t button, const QRectF& area, const QColor& ink) {
    const QPointF c = area.center();
    // Index 8 gets the die and index 9 the arrows; every other index draws its entry of
    // kButtonLabels.
    if (button == 8) {
        const QRectF die(c.x() - 8, c.y() - 8, 16, 16);
        p.setPen(QPen(kOutline, 1));
        p.setBrush(ink);
        p.drawRoundedRect(die, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(kOutline);
        // Five pips, four corners and the centre, each 4 pixels off the centre of the 16-pixel
        // die.
        for (const QPointF& pip :
             {QPointF(-4, -4), QPointF(4, 4), QPointF(0, 0), QPointF(4, -4), QPointF(-4, 4)})
            p.drawEllipse(c + pip, 1.6, 1.6);
        return;
    }
    if (button == 9) {
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        for (const double dy : {-4.0, 4.0}) {
            // For dy -4 the line runs from c.x - 9 to c.x + 9 with its head at the right end; for
            // dy 4, dir is -1 and both are reversed.
            const double dir = dy < 0 ? 1 : -1;  // upper arrow to the right, lower to the left
            const QPointF from(c.x() - 9 * dir, c.y() + dy), to(c.x() + 9 * dir, c.y() + dy);
            p.drawLine(from, to);
            // Each head is two strokes reaching 4 pixels back from the tip and 3 up or down.
            p.drawLine(to, to + QPointF(-4 * dir, -3));
            p.drawLine(to, to + QPointF(-4 * dir, 3));
        }
        return;
    }
    // Indices 0 and 1 get size 10, the others 11.
    p.setFont(artFont(button < 2 ? 10 : 11, true));
    // A translucent black copy, one pixel down and right, is drawn first as a shadow under the
    // ink.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(area.translated(1, 1), Qt::AlignCenter, kButtonLabels[button]);
    p.setPen(ink);
    p.drawText(area, Qt::AlignCenter, kButtonLabels[button]);
}

QImage button(const QImage& back, size_t index, bool down) {
    // The face is painted onto the image `cut` gives from the background at the button's
    // rectangle, so pixels outside the rounded face keep what that image holds.
    QImage image = cut(back, buttonRect(index));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    // Pressed reverses the gradient, dark at the top and light at the bottom, so the face looks
    // sunk.
    fill.setColorAt(0, down ? QColor(35, 42, 125) : QColor(94, 111, 245));
    fill.setColorAt(1, down ? QColor(59, 72, 198) : QColor(46, 55, 159));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(face, 7, 7);
    QLinearGradient rim(0, face.top(), 0, face.center().y());
    // The rim fades out by the face's middle: a light highlight when up, a dark shade when down.
    rim.setColorAt(0, down ? QColor(0, 0, 0, 100) : QColor(190, 200, 255, 150));
    rim.setColorAt(1, QColor(190, 200, 255, 0));
    p.setPen(QPen(QBrush(rim), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(1, 1, -1, -1), 6, 6);
    // A pressed glyph moves one pixel down and right.
    const QRectF label = down ? face.translated(1, 1) : face;
    drawGlyph(p, index, label, down ? QColor(215, 222, 255) : Qt::white);
    return image;
}

void drawGamepad(QPainter& p, const QRectF& body) {
    // r is half the height, so the ends are full semicircles; the cross and the keys are centred r
    // in from each end.
    const double r = body.height() / 2;
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(205, 210, 245));
    p.drawRoundedRect(body, r, r);
    const QPointF cross(body.left() + r, body.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 56, 96));
    p.drawRoundedRect(QRectF(cross.x() - 11, cross.y() - 4, 22, 8), 2, 2);
    p.drawRoundedRect(QRectF(cross.x() - 4, cross.y() - 11, 8, 22), 2, 2);
    const QPointF pad(body.right() - r, body.center().y());
    // Four keys 9 pixels out from the pad's centre, in the same four colours as the background's
    // lights.
    const std::pair<QPointF, QColor> keys[] = {{{9, 0}, QColor(224, 64, 74)},
                                               {{0, 9}, QColor(240, 192, 64)},
                                               {{-9, 0}, QColor(64, 184, 96)},
                                               {{0, -9}, QColor(64, 112, 224)}};
    for (const auto& [offset, colour] : keys) {
        p.setPen(QPen(kOutline, 1));
        p.setBrush(colour);
        p.drawEllipse(pad + offset, 5, 5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 126, 170));
    // Two bars of width 10 on either side of the centre, with 6 pixels between them.
    p.drawRoundedRect(QRectF(body.center().x() - 13, body.center().y() - 2, 10, 4), 2, 2);
    p.drawRoundedRect(QRectF(body.center().x() + 3, body.center().y() - 2, 10, 4), 2, 2);
}

QImage logo(const QImage& back) {
    const QSize size(240, 200);
    // A 240 by 200 picture centred on kLogoCentre.
    const QRect where(kLogoCentre - QPoint(size.width() / 2, size.height() / 2), size);
    QImage image = cut(back, where);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath letters;
    const QFont font = artFont(84, true);
    // The text is added at the origin and then moved so that its bounding box is centred across
    // the picture, with its middle at y 96 (92 + 4).
    letters.addText(0, 0, font, "QVR");
    const QRectF bounds = letters.boundingRect();
    letters.translate(size.width() / 2.0 - bounds.center().x(), 92 - bounds.center().y() + 4);
    QLinearGradient gold(0, 40, 0, 130);
    gold.setColorAt(0, QColor(255, 236, 160));
    gold.setColorAt(0.55, kGold);
    gold.setColorAt(1, QColor(255, 140, 60));
    // The 6-pixel outline is stroked first and the gold fill laid over it, so only its outer half
    // shows round the letters.
    p.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letters);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(letters);

    // The body spans x 55 to 185, centred in the 240-pixel width.
    drawGamepad(p, QRectF(55, 132, 130, 40));
    p.setFont(artFont(12, false));
    p.setPen(kSoftBlue);
    p.drawText(QRectF(0, 178, size.width(), 18), Qt::AlignCenter, "game library for ZSNES");
    return image;
}

QImage noSnapshot() {
    QImage image(256, 223, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(128, 100), 170);
    glow.setColorAt(0, QColor(26, 32, 80));
    glow.setColorAt(1, QColor(5, 6, 16));
    p.fillRect(image.rect(), glow);
    p.setPen(QColor(0, 0, 0, 70));
    // A translucent dark line on every second row, 112 lines over the 223 rows.
    for (int y = 0; y < image.height(); y += 2) p.drawLine(0, y, image.width(), y);

    // A cartridge.
    const QRectF cart(93, 38, 70, 76);
    QPainterPath shell;
    shell.addRoundedRect(cart, 6, 6);
    p.setPen(QPen(QColor(74, 86, 184), 2));
    p.setBrush(QColor(20, 25, 64));
    p.drawPath(shell);
    p.setBrush(QColor(38, 46, 112));
    p.drawRoundedRect(QRectF(cart.left() + 10, cart.top() + 10, cart.width() - 20, 34), 3, 3);
    p.setPen(QPen(QColor(74, 86, 184), 2));
    // Five contacts 10.5 pixels apart, starting 14 pixels in from the cartridge's left edge.
    for (int i = 0; i < 5; ++i) {
        const double x = cart.left() + 14 + i * 10.5;
        p.drawLine(QPointF(x, cart.bottom() - 20), QPointF(x, cart.bottom() - 8));
    }
    // The "?" is centred in the same rectangle as the label just drawn.
    p.setFont(artFont(13, true));
    p.setPen(QColor(150, 165, 255));
    p.drawText(QRectF(cart.left() + 10, cart.top() + 10, cart.width() - 20, 34), Qt::AlignCenter,
               "?");

    p.setFont(artFont(19, true));
    p.setPen(QColor(154, 166, 255));
    p.drawText(QRectF(0, 128, 256, 28), Qt::AlignCenter, "NO SNAPSHOT");
    p.setFont(artFont(11, false));
    p.setPen(QColor(100, 112, 200));
    p.drawText(QRectF(0, 160, 256, 36), Qt::AlignCenter,
               "Screenshots taken in the game\nare shown here");
    return image;
}

ColourScheme colours() {
    // Nine components are set here; any others keep what ColourScheme's construction gives them.
    ColourScheme scheme;
    const QColor list(10, 14, 38), box(34, 42, 100);
    setColours(scheme, ColourComponent::GamesList, QColor(225, 232, 255), list);
    setColours(scheme, ColourComponent::Stats, kGold, kBay);
    setColours(scheme, ColourComponent::StatsLegend, kSoftBlue, kBay);
    setColours(scheme, ColourComponent::LibSize, Qt::white, box);
    setColours(scheme, ColourComponent::LibSizeCaption, kSoftBlue, kBay);
    setColours(scheme, ColourComponent::TotalRoms, Qt::white, box);
    setColours(scheme, ColourComponent::TotalRomsCaption, kSoftBlue, kBay);
    setColours(scheme, ColourComponent::ProgressCaption, kGold, list);
    // Tool tips reverse the order the other rows use: the dark bay colour comes first and a light
    // gold second.
    setColours(scheme, ColourComponent::ToolTips, kBay, QColor(255, 226, 140));
    return scheme;
}

}  // namespace

std::vector<SkinFile> drawDefaultSkin() {
    // Drawn once, then passed to each button and to the logo, which are painted onto images taken
    // from it.
    const QImage back = background();
    // The list starts with the descriptive text file, the colours and main.png; the buttons, the
    // logo and the no-snapshot picture follow in that order.
    std::vector<SkinFile> files = {
        skinDatFile({{"SKINNAME", "Default"},
                     {"AUTHOR", "The QVR developers"},
                     {"GENERAL", "Emulator settings for every game"},
                     {"THISGAME", "Emulator settings for the selected game only"},
                     {"FECFG", "Folders, emulator and game list options"},
                     {"SCAN", "Scan the ROM folder for games"},
                     {"COLOURS", "Choose the colours of the lists and captions"},
                     {"SKINS", "Choose another skin"},
                     {"COMPRESS", "Pack every ROM and its save data into zip archives"},
                     {"RANDOM", "Play a game chosen at random"},
                     {"SWAP", "Swap the left and right columns"},
                     {"REPORT", "Write a report of the whole collection"},
                     {"SHOWCTRL", "Show or hide the control panel"}}),
        coloursFile(colours()),
        pictureFile("main.png", back, PictureFormat::png),
    };
    // Each button adds two PNG files, up then down.
    for (size_t i = 0; i < kSkinButtonCount; ++i) {
        const std::string name = kSkinPictureNames[size_t(upPictureOf(i))];
        // Each up-picture name ends in "_up"; dropping its last three characters gives the base
        // shared by the _up.png and _down.png files.
        const std::string base = name.substr(0, name.size() - 3);  // without "_up"
        files.push_back(pictureFile(base + "_up.png", button(back, i, false), PictureFormat::png));
        files.push_back(pictureFile(base + "_down.png", button(back, i, true), PictureFormat::png));
    }
    files.push_back(pictureFile("logo.png", logo(back), PictureFormat::png));
    files.push_back(pictureFile("nosnap.png", noSnapshot(), PictureFormat::png));
    return files;
}

}  // namespace qvr
