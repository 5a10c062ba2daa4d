// "Console", a small second skin in the light greys and purples of a home console of the early
// nineties: flat grey panels with engraved edges and round purple buttons. It has no logo and no
// no-snapshot picture of its own, and carries its pictures as BMP and PCX files.
#include <QLinearGradient>
#include <QPainter>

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
    // Ribs across the middle, as on the console's lid; symmetric, so the flip keeps them.
    p.setPen(QPen(QColor(190, 190, 200), 1));
    const double middle = kBackgroundSize.width() / 2.0;
    for (int i = 0; i < 6; ++i) {
        const double y = 180 + 14 * i;
        p.drawLine(QPointF(middle - 22, y), QPointF(middle + 22, y));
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
