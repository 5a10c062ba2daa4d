/*
 * Builds the About dialog with fixed-size credit labels, two underlined blue link labels and an OK
 * button, and handles the links by hand. The labels ignore the mouse, and the dialog compares the
 * pointer with their saved rectangles to set the hover flags and the cursor. A left press on a
 * hovered link moves the link briefly, then opens the manual or the glossary from
 * documentationFolder. documentationFolder prefers the documentation installed beside the program
 * and falls back to the source tree.
 */
#include "ui/about_dlg.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/pointer_watch.h"
#include "ui/program_art.h"

namespace qvr {
namespace {

using namespace about_ids;

// How long a clicked link stays moved before it returns and its file is opened.
constexpr int kJumpMilliseconds = 100;

QFont linkFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setUnderline(true);
    return font;
}

QLabel* makeLink(QWidget* parent, int id, QRect units, const QString& text, const QFont& font) {
    auto* link = placeControl<QLabel>(parent, id, units, text);
    link->setAlignment(Qt::AlignCenter);
    link->setFont(font);
    QPalette blue = link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(blue);
    link->setAttribute(Qt::WA_TransparentForMouseEvents);  // moves and clicks are the dialog's
    return link;
}

QUrl manualUrl() { return QUrl::fromLocalFile(documentationFolder() + "/README.md"); }
QUrl glossaryUrl() { return QUrl::fromLocalFile(documentationFolder() + "/docs/glossary.md"); }

}  // namespace

// Returns the installed folder when it holds README.md, else the source folder when that one does,
// and else the installed folder anyway, so the path returned may lack the file.
QString documentationFolder() {
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + QVR_DOC_FROM_PROGRAM);
    if (QFileInfo::exists(installed + "/README.md")) return installed;
    if (QFileInfo::exists(QVR_SOURCE_DIR "/README.md")) return QVR_SOURCE_DIR;
    return installed;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About QVR");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(214), dialogUnitsY(153));
    setMouseTracking(true);
    buildControls();
    // The rectangles are saved once, after layout. Hover tests use them and not the live geometry,
    // so a link that a click has moved still answers at its home place.
    webRect_ = webLink_->geometry();
    mailRect_ = mailLink_->geometry();
    // The watch reports an optional point; an empty one clears both hover flags in followPointer.
    new PointerWatch(this, [this](std::optional<QPoint> at) { followPointer(at); });
}

void CAboutDlg::buildControls() {
    placeControl<QLabel>(this, QRect(6, 7, 22, 20))->setPixmap(iconPixmap(IconId::program, 32));
    placeControl<QLabel>(this, QRect(84, 10, 60, 8), "QVR v" QVR_VERSION);

    struct Credit {
        int y;
        const char* text;
    };
    const Credit credits[] = {
        {21, "A ZSNES front end by the QVR developers, 2026"},
        {48, "ZSNES, the emulator this program starts,"},
        {56, "is the work of the ZSNES team."},
        {72, "QVR is built on Qt, zlib, minizip, libpng"},
        {80, "and libjpeg-turbo: thanks to their authors."},
        {88, "Its skins and icons are drawn by QVR itself."},
        {101, "Everything QVR does is told in its manual:"},
    };
    for (const Credit& credit : credits)
        placeControl<QLabel>(this, QRect(7, credit.y, 200, 8), credit.text)
            ->setAlignment(Qt::AlignCenter);

    // Cell heights of 15 and 20 pixels; the web link is as heavy as the font goes.
    mailLink_ = makeLink(this, kMailLink, QRect(63, 33, 86, 9), "Window glossary",
                         linkFont(13, QFont::Medium));
    webLink_ =
        makeLink(this, kWebLink, QRect(15, 112, 184, 11), "QVR manual", linkFont(17, QFont::Black));

    auto* ok = placeControl<QPushButton>(this, kOk, QRect(84, 132, 44, 14), "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) { followPointer(event->position().toPoint()); }

// The links take no mouse input of their own; a credit line or the OK button that the pointer
// enters ends the hover like any other place outside the links.
void CAboutDlg::followPointer(std::optional<QPoint> at) {
    webHovered_ = at && containsEdgesIncluded(webRect_, *at);
    // Where both rectangles hold the pointer the web link wins, so at most one flag is ever set.
    mailHovered_ = !webHovered_ && at && containsEdgesIncluded(mailRect_, *at);
    if (webHovered_ || mailHovered_)
        setCursor(programCursor(CursorId::pointingHand));
    else
        unsetCursor();
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The manual link jumps 5 pixels and the glossary link 3.
    if (webHovered_)
        jumpAndOpen(webLink_, webRect_, 5, manualUrl());
    else if (mailHovered_)
        jumpAndOpen(mailLink_, mailRect_, 3, glossaryUrl());
}

// The link jumps down and right for a moment, then the address goes to the desktop's handler;
// when there is none, nothing is reported.
void CAboutDlg::jumpAndOpen(QLabel* link, const QRect& home, int distance, const QUrl& address) {
    // The link moves relative to its saved home and not to its current place, so a second click
    // within the delay does not push it further. Because the timer is tied to the label, the
    // callback is dropped if the label is destroyed first.
    link->move(home.topLeft() + QPoint(distance, distance));
    QTimer::singleShot(kJumpMilliseconds, link, [link, home, address] {
        link->move(home.topLeft());
        QDesktopServices::openUrl(address);
    });
}

}  // namespace qvr
