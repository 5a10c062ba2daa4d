/*
 * Draws the program's icons, cursors and no-snapshot picture with QPainter. Each icon has a
 * painter function working on a 32 x 32 grid; iconPixmap scales a transparent pixmap to that grid
 * and calls the painter chosen by painterFor, and programIcon gathers three sizes. The cursors are
 * drawn on 32 x 32 pixmaps with their hot spots.
 */
#include "ui/program_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace qvr {
namespace {

// Every icon is drawn on a 32 x 32 grid and scaled to the size asked for.
constexpr double kGrid = 32.0;

const QColor kOutline(24, 24, 40);

void drawTile(QPainter& p, QColor top, QColor bottom) {
    QLinearGradient fill(0, 0, 0, kGrid);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

// Draws a pill-shaped gamepad whose corner radius r is half its height; for the body (4, 11, 24,
// 12), r is 6, the cross centres at (10, 17) and the buttons sit 2.7 around (22, 17).
void drawGamepad(QPainter& p, QRectF body) {
    QPainterPath pad;
    const double r = body.height() / 2;
    pad.addRoundedRect(body, r, r);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(214, 214, 224));
    p.drawPath(pad);

    // Direction cross on the left lobe.
    const QPointF cross(body.left() + r, body.center().y());
    const double arm = r * 0.55, half = r * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 72));
    p.drawRect(QRectF(cross.x() - arm, cross.y() - half, 2 * arm, 2 * half));
    p.drawRect(QRectF(cross.x() - half, cross.y() - arm, 2 * half, 2 * arm));

    // Four buttons in a diamond on the right lobe.
    const QPointF centre(body.right() - r, body.center().y());
    const double d = r * 0.45, b = r * 0.26;
    const QColor colours[] = {QColor(200, 40, 50), QColor(240, 200, 40), QColor(40, 160, 70),
                              QColor(50, 90, 210)};
    const QPointF offsets[] = {{d, 0}, {0, d}, {-d, 0}, {0, -d}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(centre + offsets[i], b, b);
    }
}

void drawProgram(QPainter& p) {
    drawTile(p, QColor(70, 60, 170), QColor(24, 20, 80));
    drawGamepad(p, QRectF(4, 11, 24, 12));
    p.setPen(QColor(255, 220, 80));
    QFont font;
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 2, kGrid, 9), Qt::AlignCenter, "QVR");
}

// Draws a gear of eight teeth around `centre`; save and restore keep the translation and rotations
// from reaching later drawing.
void drawGear(QPainter& p, QPointF centre, double radius, QColor colour) {
    p.save();
    p.translate(centre);
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(colour);
    for (int i = 0; i < 8; ++i) {
        // Each tooth reaches from 0.65 to 1.25 radii above the centre; the body drawn after covers
        // its inner part, so 0.25 radii of it shows. Eight turns of 45 degrees come full circle.
        p.drawRect(QRectF(-radius * 0.22, -radius * 1.25, radius * 0.44, radius * 0.6));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.setBrush(QColor(245, 245, 245));
    p.drawEllipse(QPointF(0, 0), radius * 0.4, radius * 0.4);
    p.restore();
}

void drawFrontendConfig(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(236, 190, 70));
    QPainterPath folder;
    folder.moveTo(2.5, 7.5);
    folder.lineTo(11.5, 7.5);
    folder.lineTo(14.5, 10.5);
    folder.lineTo(27.5, 10.5);
    folder.lineTo(27.5, 26.5);
    folder.lineTo(2.5, 26.5);
    folder.closeSubpath();
    p.drawPath(folder);
    drawGear(p, QPointF(22, 23), 5.5, QColor(120, 130, 150));
}

void drawVideo(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 19), 2, 2);
    QLinearGradient screen(0, 7, 0, 21);
    screen.setColorAt(0, QColor(90, 160, 240));
    screen.setColorAt(1, QColor(20, 50, 140));
    p.setBrush(screen);
    p.drawRect(QRectF(5.5, 7.5, 21, 13));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(12.5, 23.5, 7, 3));
    p.drawRect(QRectF(8.5, 26.5, 15, 2));
}

void drawSound(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(90, 90, 100));
    QPainterPath speaker;
    speaker.moveTo(3.5, 12.5);
    speaker.lineTo(9.5, 12.5);
    speaker.lineTo(17.5, 5.5);
    speaker.lineTo(17.5, 26.5);
    speaker.lineTo(9.5, 19.5);
    speaker.lineTo(3.5, 19.5);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 140, 60), 2));
    // Three arcs of radius 4, 8 and 12 around (17, 16), each from 45 degrees below to 45 above the
    // horizontal on the right (Qt counts angles in sixteenths of a degree).
    for (int i = 0; i < 3; ++i) {
        const double r = 4 + 4 * i;
        p.drawArc(QRectF(17 - r, 16 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void drawInput(QPainter& p) {
    drawTile(p, QColor(230, 230, 236), QColor(170, 170, 184));
    drawGamepad(p, QRectF(3, 10, 26, 13));
}

void drawSystem(QPainter& p) {
    p.setPen(QPen(QColor(180, 180, 190), 1.5));
    // Five lines each way at 8, 12, 16, 20 and 24, from 2 to 30; the chip drawn next covers 5.5 to
    // 26.5, so only their ends show, as pins.
    for (int i = 0; i < 5; ++i) {
        const double at = 8 + 4 * i;
        p.drawLine(QPointF(at, 2), QPointF(at, 30));
        p.drawLine(QPointF(2, at), QPointF(30, at));
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(50, 50, 60));
    p.drawRect(QRectF(5.5, 5.5, 21, 21));
    p.setPen(QColor(230, 200, 90));
    QFont font;
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(5, 5, 22, 22), Qt::AlignCenter, "CPU");
}

void drawColours(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(222, 190, 140));
    QPainterPath palette;
    palette.addEllipse(QRectF(2.5, 5.5, 27, 21));
    QPainterPath thumb;
    thumb.addEllipse(QRectF(17, 17, 6, 5));
    // Subtracting the thumb hole leaves it unpainted, so the pixmap's transparency shows through.
    p.drawPath(palette.subtracted(thumb));
    const QColor dots[] = {QColor(210, 40, 40), QColor(240, 200, 30), QColor(40, 170, 60),
                           QColor(40, 80, 210), QColor(150, 60, 180)};
    const QPointF places[] = {{8, 12}, {14, 9}, {21, 10}, {25, 15}, {8, 19}};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(places[i], 2.4, 2.4);
    }
}

using Painter = void (*)(QPainter&);

// A value the switch does not name falls through to the program icon.
Painter painterFor(IconId id) {
    switch (id) {
        case IconId::program:
            return drawProgram;
        case IconId::frontendConfig:
            return drawFrontendConfig;
        case IconId::video:
            return drawVideo;
        case IconId::sound:
            return drawSound;
        case IconId::input:
            return drawInput;
        case IconId::system:
            return drawSystem;
        case IconId::colours:
            return drawColours;
    }
    return drawProgram;
}

// A new pixmap's contents are undefined, so each is cleared to transparent before drawing.
QPixmap transparentPixmap(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap pointingHand() {
    QPixmap pixmap = transparentPixmap(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3.5, 0.5, 5, 15), 2.5, 2.5);  // index finger, tip at (6,0)
    hand.addRoundedRect(QRectF(8.5, 7.5, 4.5, 9), 2.2, 2.2);
    hand.addRoundedRect(QRectF(13, 8.5, 4.5, 8), 2.2, 2.2);
    hand.addRoundedRect(QRectF(17.5, 9.5, 4.5, 8), 2.2, 2.2);
    hand.addRoundedRect(QRectF(3.5, 11.5, 18.5, 12), 4, 4);  // palm
    hand.addRoundedRect(QRectF(0.5, 12.5, 5, 8), 2.5, 2.5);  // thumb
    // Winding fill and simplified() merge the overlapping finger, palm and thumb shapes into one
    // outline, so the pen draws no seams inside the hand.
    hand.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    return pixmap;
}

QPixmap goSign() {
    QPixmap pixmap = transparentPixmap(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setFamilies({"DejaVu Sans", "Arial", "Sans Serif"});
    font.setPixelSize(13);
    font.setWeight(QFont::Black);
    QPainterPath text;
    // addText puts the baseline at y 0; the bounding box's centre is then moved to (16, 16), the
    // centre of the pixmap.
    text.addText(0, 0, font, "GO!");
    const QRectF bounds = text.boundingRect();
    text.translate(16 - bounds.center().x(), 16 - bounds.center().y());
    p.setPen(QPen(Qt::black, 2.5));
    p.setBrush(Qt::NoBrush);
    // The 2.5-wide black stroke comes first; the fill drawn over it hides its inner half, leaving
    // about 1.25 pixels of outline outside the letters.
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 230, 80));
    p.drawPath(text);
    return pixmap;
}

}  // namespace

QPixmap iconPixmap(IconId id, int size) {
    QPixmap pixmap = transparentPixmap(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);
    painterFor(id)(p);
    return pixmap;
}

QIcon programIcon(IconId id) {
    QIcon icon;
    // Qt picks among these sizes for each place the icon is shown.
    for (int size : {16, 32, 48}) icon.addPixmap(iconPixmap(id, size));
    return icon;
}

QCursor programCursor(CursorId id) {
    // The hot spot (6, 0) is the index finger's tip; any other CursorId gets the go sign, clicking
    // at its centre.
    if (id == CursorId::pointingHand) return QCursor(pointingHand(), 6, 0);
    return QCursor(goSign(), 16, 16);
}

QImage noSnapshotBitmap() {
    QImage image(kNoSnapshotWidth, kNoSnapshotHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kNoSnapshotHeight);
    sky.setColorAt(0, QColor(30, 34, 70));
    sky.setColorAt(1, QColor(8, 8, 20));
    p.fillRect(image.rect(), sky);

    // A blank screen with a few scan lines.
    const QRectF screen(58, 36, 140, 100);
    p.setPen(QPen(QColor(150, 150, 170), 3));
    p.setBrush(QColor(20, 22, 40));
    p.drawRoundedRect(screen, 10, 10);
    p.setPen(QPen(QColor(40, 44, 80), 1));
    // Lines at y 44, 50, ... 128, fifteen in all, since the loop stops before 132, four short of
    // the screen's bottom at 136.
    for (int y = int(screen.top()) + 8; y < screen.bottom() - 4; y += 6)
        p.drawLine(QPointF(screen.left() + 8, y), QPointF(screen.right() - 8, y));

    // The "none" sign across it.
    const QPointF centre = screen.center();
    p.setPen(QPen(QColor(210, 50, 50), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 34, 34);
    // d = 34 / sqrt 2, about 24.04, puts both ends of the slash on the circle, at 45 degrees.
    const double d = 34 / std::sqrt(2.0);
    p.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));

    QFont font;
    font.setFamilies({"DejaVu Sans", "Arial", "Sans Serif"});
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(235, 235, 245));
    p.drawText(QRectF(0, 150, kNoSnapshotWidth, 30), Qt::AlignCenter, "NO SNAPSHOT");
    font.setPixelSize(11);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(160, 160, 190));
    p.drawText(QRectF(0, 182, kNoSnapshotWidth, 20), Qt::AlignCenter, "Play the game to take one");
    p.end();
    // Indexed8 keeps at most 256 colours; builtInNoSnapshotPicture expands the result back to
    // RGB888 through pictureOf.
    return image.convertToFormat(QImage::Format_Indexed8);
}

}  // namespace qvr
