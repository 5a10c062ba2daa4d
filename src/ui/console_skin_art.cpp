// "Console", a small second skin in the light greys and purples of a home console of the early
// nineties: flat grey panels with engraved edges and round purple buttons, and a logo panel
// with a cross pad for the hidden control panel. It has no no-snapshot picture of its own, and
// carries its pictures as BMP and PCX files.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/main_window_layout.h"
#include "ui/skin_art.h"
#include "ui/skin_art_kit.h"

namespace qvr {
namespace {

using namespace skin_art;
using namespace main_ids;

const QColor kBody(212, 212, 220);
const QColor kPanel(192, 193, 204);
const QColor kDark(118, 119, 134);
const QColor kLight(236, 236, 242);
const QColor kPurple(106, 92, 196);
const QColor kInk(48, 40, 96);

void drawPanel(QPainter& p, const QRect& windowRect) {
    const QRectF r = QRectF(inPicture(windowRect)).adjusted(0.5, 0.5, -0.5, -0.5);
    // Engraved: dark above and left, light below and right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDark, 1));
    p.drawRoundedRect(r.translated(-1, -1), 5, 5);
    p.setPen(QPen(kLight, 1));
    p.drawRoundedRect(r.translated(1, 1), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRoundedRect(r, 5, 5);
}

QImage background() {
    QImage image(kBackgroundSize, QImage::Format_RGB32);
    image.fill(kBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A vent grille between the columns, as on the console's lid; symmetric, so the flip keeps
    // it.
    const double middle = kBackgroundSize.width() / 2.0;
    const QRectF grille(middle - 20, 176, 40, 96);
    p.setPen(QPen(kDark, 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(grille, 6, 6);
    for (int i = 0; i < 7; ++i) {
        const QRectF slot(middle - 13, grille.top() + 10 + 12 * i, 26, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kLight);
        p.drawRoundedRect(slot.translated(0, 1), 2, 2);
        p.setBrush(QColor(112, 112, 126));
        p.drawRoundedRect(slot, 2, 2);
    }
    for (const QRect& panel :
         {around({kPreview}, 6), around({kGameList}, 6),
          around({kLibrarySize, kLibrarySizeCaption, kRomCount, kRomCountCaption, kEmulatorGeneral,
                  kFrontendCfg, kRomReport},
                 6),
          around({kInfoLegend, kInfoValues}, 6)})
        drawPanel(p, panel);
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(40, 40, 52));
    p.drawRect(QRectF(inPicture(mainWindowControlRect(kPreview))).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

QImage button(const QImage& back, size_t index, bool down) {
    QImage image = cut(back, buttonRect(index));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(image.rect()).adjusted(2.5, 3.5, -2.5, -2.5);
    const double r = face.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawRoundedRect(face.translated(0, down ? 0 : 1.5), r, r);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0, down ? QColor(84, 72, 160) : QColor(150, 138, 226));
    fill.setColorAt(1, down ? QColor(110, 96, 200) : kPurple);
    p.setBrush(fill);
    p.drawRoundedRect(face.translated(0, down ? 1 : 0), r, r);
    p.setFont(artFont(index < 2 ? 9 : 10, true));
    p.setPen(Qt::white);
    p.drawText(face.translated(0, down ? 1 : 0), Qt::AlignCenter,
               index == 9 ? "<->" : kButtonLabels[index]);
    return image;
}

// Shown in place of the control panel while it is hidden: an engraved plate with the name in
// the console's purple, a cross pad and two round buttons below it.
QImage logo(const QImage& back) {
    const QSize size(220, 180);
    const QRect where(kLogoCentre - QPoint(size.width() / 2, size.height() / 2), size);
    QImage image = cut(back, where);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(image.rect()).adjusted(6.5, 6.5, -6.5, -6.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDark, 1));
    p.drawRoundedRect(plate.translated(-1, -1), 10, 10);
    p.setPen(QPen(kLight, 1));
    p.drawRoundedRect(plate.translated(1, 1), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRoundedRect(plate, 10, 10);

    QPainterPath letters;
    letters.addText(0, 0, artFont(64, true), "QVR");
    const QRectF bounds = letters.boundingRect();
    letters.translate(size.width() / 2.0 - bounds.center().x(), 62 - bounds.center().y());
    p.setBrush(kLight);
    p.drawPath(letters.translated(1.5, 1.5));
    p.setBrush(kPurple);
    p.drawPath(letters);

    // The cross pad on the left, two buttons on the right, as on the console's controller.
    const QPointF pad(62, 126);
    p.setBrush(QColor(64, 64, 76));
    p.drawRoundedRect(QRectF(pad.x() - 21, pad.y() - 7, 42, 14), 3, 3);
    p.drawRoundedRect(QRectF(pad.x() - 7, pad.y() - 21, 14, 42), 3, 3);
    for (const QPointF& centre : {QPointF(146, 134), QPointF(170, 118)}) {
        p.setBrush(kDark);
        p.drawEllipse(centre + QPointF(0, 1.5), 11, 11);
        p.setBrush(kPurple);
        p.drawEllipse(centre, 11, 11);
    }
    p.setFont(artFont(11, false));
    p.setPen(kInk);
    p.drawText(QRectF(plate.left(), 150, plate.width(), 18), Qt::AlignCenter,
               "game library for ZSNES");
    return image;
}

ColourScheme colours() {
    ColourScheme scheme;
    setColours(scheme, ColourComponent::GamesList, kInk, kLight);
    setColours(scheme, ColourComponent::Stats, kInk, kPanel);
    setColours(scheme, ColourComponent::StatsLegend, QColor(88, 88, 108), kPanel);
    setColours(scheme, ColourComponent::LibSize, Qt::white, kPurple);
    setColours(scheme, ColourComponent::LibSizeCaption, kInk, kPanel);
    setColours(scheme, ColourComponent::TotalRoms, Qt::white, kPurple);
    setColours(scheme, ColourComponent::TotalRomsCaption, kInk, kPanel);
    setColours(scheme, ColourComponent::ProgressCaption, kInk, kLight);
    setColours(scheme, ColourComponent::ToolTips, Qt::white, kPurple);
    return scheme;
}

}  // namespace

std::vector<SkinFile> drawConsoleSkin() {
    const QImage back = background();
    std::vector<SkinFile> files = {
        skinDatFile({{"SKINNAME", "Console"},
                     {"AUTHOR", "The QVR developers"},
                     {"SCAN", "Look for new games"},
                     {"RANDOM", "Surprise me"}}),
        coloursFile(colours()),
        pictureFile("MAIN.BMP", back, PictureFormat::bmp),
        pictureFile("LOGO.PCX", logo(back), PictureFormat::pcx),
    };
    for (size_t i = 0; i < kSkinButtonCount; ++i) {
        const std::string name = kSkinPictureNames[size_t(upPictureOf(i))];
        const std::string base = name.substr(0, name.size() - 3);
        files.push_back(pictureFile(base + "_up.pcx", button(back, i, false), PictureFormat::pcx));
        files.push_back(pictureFile(base + "_down.pcx", button(back, i, true), PictureFormat::pcx));
    }
    return files;
}

}  // namespace qvr
