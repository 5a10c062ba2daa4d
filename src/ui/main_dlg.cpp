#include "ui/main_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "app/default_options.h"
#include "app/game_database.h"
#include "app/settings_file.h"
#include "app/write_leftovers.h"
#include "archive/folder_helpers.h"
#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "skin/skin_work_folder.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/program_art.h"

namespace qvr {

using namespace main_ids;

CMainDlg::CMainDlg(std::unique_ptr<SharedSignals> sharedSignals, MessageSink& messages,
                   PathPicker& pickers)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      signals_(std::move(sharedSignals)),
      messages_(messages),
      pickers_(pickers) {
    setWindowTitle(QString::fromUtf8(kMainWindowCaption));
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(425), dialogUnitsY(284));
    setMouseTracking(true);
    buildControls();
    routeControls();
}

CMainDlg::~CMainDlg() = default;

bool CMainDlg::initMainWindow() {
    addAboutEntry();
    setWindowIcon(programIcon(IconId::program));
    // The preview picture starts empty: the preview lands with the slideshow.
    state_ = std::make_unique<AppState>();
    state_->programFolder = platform::currentFolder();

    if (!loadSettings(state_->settingsPath(), state_->config) && runFirstRunConfiguration()) {
        closeRequested = true;
        shutdownMainWindow();
        return false;
    }
    removeWriteLeftovers(*state_);
    applyColourScheme();
    initImageDecoding();
    showLibraryError(loadLibrary(false));
    registerToolTips();
    applySkin();
    refreshDefaultOptions(*state_, messages_);  // the emulator's own files override qvr.cfg
    startPreviewThread();
    restoreWindowStates();
    applyScreenRule();
    updatePreviewHitRect();
    focusGameList();
    // The first-run rules (an Exit button, no scan, no list rebuild) belong to the start-up
    // configuration; a later one in the same session is an ordinary configuration.
    state_->firstRunMode = false;
    return true;
}

// No qvr.cfg: the first-run values, then the configuration must be confirmed. True when the
// user cancelled it.
bool CMainDlg::runFirstRunConfiguration() {
    applyFirstRunDefaults(state_->programFolder, state_->config);
    messages_.showMessage("This appears to be the first run.\nPlease configure the FE.",
                          "First run config");
    state_->firstRunMode = true;
    return runFrontendConfiguration();
}

void CMainDlg::showLibraryError(int loadResult) {
    if (loadResult == kLibraryCrcError)
        messages_.showMessage(kLibraryCrcMessage, kLibraryCrcCaption);
}

void CMainDlg::applyScreenRule() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || screen->size() != QSize(640, 480)) return;
    FullScreen640 = true;
    move(0, 0);
    show();
    // The whole window, its frame and caption included, covers the screen.
    setFixedSize(screen->size().shrunkBy(windowHandle()->frameMargins()));
}

void CMainDlg::requestClose() {
    if (closeRequested) return;  // the window is already on its way out
    closeRequested = true;
    signals_->StopPreviewSignal.release();
    writeSettings(state_->settingsPath(), state_->config, gameList_->currentRow(), messages_);
    // A save-data watcher still packing save files finishes first.
    { std::lock_guard waitForWatcher(signals_->SaveWatchLock); }
    waitForPreviewThreadEnd();
}

void CMainDlg::shutdownMainWindow() {
    if (!closeRequested) return;  // Escape and the hidden Exit button never close the window
    clearLibrary(state_->library);
    gameList_->clear();
    emptyFolder(skinWorkFolder(settings().saveDirectory), true);
    state_.reset();
    releasePictures();
    signals_.reset();
    done(QDialog::Rejected);
}

void CMainDlg::releasePictures() {
    background_ = QImage();
    logo_ = QPixmap();
}

// The cancel command: Escape, the hidden Exit button and the end of a close request.
void CMainDlg::reject() { shutdownMainWindow(); }

void CMainDlg::closeEvent(QCloseEvent* event) {
    if (signals_->BusyFlag) {  // a scan keeps the window painted, but it cannot close meanwhile
        event->ignore();
        return;
    }
    requestClose();
    QDialog::closeEvent(event);
}

// Image decoding needs no set-up until the decoders land.
void CMainDlg::initImageDecoding() {}

// Until skin packages can be read every skin is one without SKIN.DAT: white text, plain buttons.
void CMainDlg::applySkin() {
    std::fill_n(colourScheme().bytes.begin(), 3 * ColourScheme::kComponents, uint8_t(255));
    applyColourScheme();
}

// The snapshot slideshow's thread starts here.
void CMainDlg::startPreviewThread() {}

// The slideshow thread's last signal, PreviewEndedSignal, is awaited here.
void CMainDlg::waitForPreviewThreadEnd() {}

// The selected game is launched in the emulator here.
void CMainDlg::launchSelectedGame() {}

// The emulator settings dialog opens here, for the general options or the selected game's.
void CMainDlg::onEmulatorSettings(bool) {}

// The colour preferences dialog opens here.
void CMainDlg::onColours() {}

// The skin dialog opens here.
void CMainDlg::onSkins() {}

// The library and the save data are compressed here.
void CMainDlg::onCompress() {}

}  // namespace qvr
