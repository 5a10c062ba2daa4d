// The main window's layout states (flip, control panel) and its mouse and keyboard rules.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/about_dlg.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/main_dlg.h"
#include "ui/main_window_layout.h"
#include "ui/program_art.h"

namespace qvr {
namespace {

using namespace main_ids;

struct FlipMove {
    int id;
    int dx;  // pixels, from the normal layout to the flipped one
};

// The left and right columns swap places.
constexpr FlipMove kFlipMoves[] = {
    {kInfoValues, kRightColumnFlipMove},
    {kRomCount, kRightColumnFlipMove},
    {kLibrarySize, kRightColumnFlipMove},
    {kRomCountCaption, kRightColumnFlipMove},
    {kLibrarySizeCaption, kRightColumnFlipMove},
    {kInfoLegend, kRightColumnFlipMove},
    {kRomReport, kRightColumnFlipMove},
    {kFrontendCfg, kRightColumnFlipMove},
    {kScan, kRightColumnFlipMove},
    {kColours, kRightColumnFlipMove},
    {kEmulatorGeneral, kRightColumnFlipMove},
    {kEmulatorThisGame, kRightColumnFlipMove},
    {kSkins, kRightColumnFlipMove},
    {kCompress, kRightColumnFlipMove},
    {kRandomGame, kRightColumnFlipMove},
    {kFlip, kRightColumnFlipMove},
    {kLogo, kRightColumnFlipMove},
    {kShowPanel, -616},
    {kGameList, 332},
    {kPreview, 332},
    {kProgress, 333},
    {kScanningCaption, 337},
    {kCompressingCaption, 337},
};

// The control panel: hidden together, and the logo is drawn in its place.
constexpr int kPanelControls[] = {
    kRomCount,   kLibrarySize, kRomCountCaption, kLibrarySizeCaption, kRomReport, kFrontendCfg,
    kScan,       kColours,     kEmulatorGeneral, kEmulatorThisGame,   kSkins,     kCompress,
    kRandomGame, kFlip};

}  // namespace

// The flip and control-panel states saved at the last close.
void CMainDlg::restoreWindowStates() {
    if (settings().flipState == kFlippedLayout) {
        settings().flipState = kNormalLayout;
        onFlip();
    }
    auto* showPanel = findControl<QCheckBox>(this, kShowPanel);
    showPanel->setChecked(settings().controlPanelShown != 0);
    LogoShown = !showPanel->isChecked();
    if (LogoShown) onShowPanelClicked();
}

void CMainDlg::onFlip() {
    const bool flipping = settings().flipState != kFlippedLayout;
    for (const FlipMove& move : kFlipMoves) {
        QWidget* widget = control(move.id);
        widget->move(widget->pos() + QPoint(flipping ? move.dx : -move.dx, 0));
    }
    settings().flipState = flipping ? kFlippedLayout : kNormalLayout;
    updatePreviewHitRect();
    background_.mirror(true, false);
    update(control(kBackground)->geometry());
    focusGameList();
}

void CMainDlg::onShowPanelClicked() {
    const bool shown = findControl<QCheckBox>(this, kShowPanel)->isChecked();
    settings().controlPanelShown = shown;
    for (int id : kPanelControls) control(id)->setVisible(shown);
    LogoShown = !shown;
    repaint(control(kLogo)->geometry());
    focusGameList();
}

// The preview's rectangle less 5 pixels on every side; its edges count as inside.
void CMainDlg::updatePreviewHitRect() {
    previewHitRect_ = control(kPreview)->geometry().adjusted(5, 5, -5, -5);
}

void CMainDlg::mouseMoveEvent(QMouseEvent* event) { followPointer(event->position().toPoint()); }

// Over the preview the pointer says GO!, and a click launches; anywhere else, on a control too,
// or outside the window, the hover ends.
void CMainDlg::followPointer(std::optional<QPoint> at) {
    OverPreview = at && containsEdgesIncluded(previewHitRect_, *at);
    if (OverPreview)
        setCursor(programCursor(CursorId::go));
    else
        unsetCursor();
}

void CMainDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (OverPreview)
        launchSelectedGame();
    else
        openAbout();
}

// The first press of a double click on the preview has launched the game; the second starts
// nothing more.
void CMainDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OverPreview) return;
    QDialog::mouseDoubleClickEvent(event);
}

// Enter launches through the hidden default button, wherever the focus is in the list.
void CMainDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        findControl<QPushButton>(this, kLaunch)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMainDlg::systemCommand(int command) {
    if (command >= kAboutCommand && command <= kAboutCommand + 15) openAbout();
}

void CMainDlg::openAbout() {
    CAboutDlg about(this);
    about.exec();
}

}  // namespace qvr
