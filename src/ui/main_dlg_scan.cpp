// The library scan as the main window shows it: while a pass runs, the progress bar and
// "Scanning... Please Wait..." stand in for the game list, and the window keeps painting.
#include <QGuiApplication>

#include "ui/control_ids.h"
#include "ui/main_dlg.h"

namespace qvr {

using namespace main_ids;

// Scan with Shift held reads every file again, as a first scan does, instead of taking the
// files that have not changed since the last scan from the scan cache.
void CMainDlg::onScan() {
    ScanOptions options;
    options.fullRead = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    runLibraryScan(*state_, *signals_, *this, messages_, options);
}

void CMainDlg::passStarted() {
    clearLibraryTexts();
    forgetListedGames();  // its items point into the library the scan has just cleared
    progress_.show(kScanningCaption);
}

void CMainDlg::setRange(int maximum) { progress_.setRange(maximum); }

void CMainDlg::setPosition(int position) { progress_.setPosition(position); }

void CMainDlg::keepAlive() { progress_.keepAlive(); }

void CMainDlg::passFinished() {
    showListedLibrary();
    preview_->libraryChanged(state_->library.gameCount());
    if (gameList_->count() > 0) {
        selectGame(0);
        showSelectedGame();
    }
    progress_.hideCaption(kScanningCaption);
    progress_.showList();
    update(control(kPreview)->geometry());
}

void CMainDlg::scanFinished() {
    refreshListView(true);  // favourites and play history have followed their games
    update(control(kPreview)->geometry());
    focusGameList();
}

}  // namespace qvr
