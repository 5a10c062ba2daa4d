#include "ui/main_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/default_options.h"
#include "app/game_database.h"
#include "app/launch_game.h"
#include "app/play_record.h"
#include "app/settings_file.h"
#include "app/write_leftovers.h"
#include "archive/folder_helpers.h"
#include "archive/folder_path.h"
#include "emulator/emulator_runner.h"
#include "library/work_folder.h"
#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "skin/skin_work_folder.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/pointer_watch.h"
#include "ui/program_art.h"

namespace qvr {

using namespace main_ids;

CMainDlg::CMainDlg(std::unique_ptr<SharedSignals> sharedSignals, MessageSink& messages,
                   PathPicker& pickers)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      signals_(std::move(sharedSignals)),
      state_(std::make_unique<AppState>()),
      messages_(messages),
      progress_(*this) {
    setWindowTitle(QString::fromUtf8(kMainWindowCaption));
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(425), dialogUnitsY(284));
    setMouseTracking(true);
    buildControls();
    preview_ = std::make_unique<PreviewController>(
        *this, *signals_, [this] { return control(kPreview)->geometry(); });
    watcher_ = std::make_unique<SaveDataWatcher>(*signals_);
    launch_ = std::make_unique<LaunchController>(
        *this, [this](LaunchWaiter& waiter) { runLaunch(waiter); }, [this] { afterLaunch(); });
    routeControls();
    buildListTools();
    // The controllers see the window only through the parts they need.
    GameListView& list = *this;
    SkinnedWindow& look = *this;
    skins_ = std::make_unique<SkinController>(*this, look, *state_, messages_, *preview_);
    colours_ = std::make_unique<ColourController>(colourScheme(), *this, [this] {
        applyColourScheme();
        applyToolTipColours();
        writeSettingsFile();
    });
    compress_ = std::make_unique<CompressController>(*state_, *signals_, messages_, list, progress_,
                                                     [this] { onScan(); });
    config_ = std::make_unique<ConfigController>(
        *state_, messages_, pickers, *this, list,
        ConfigController::WindowSteps{
            .rescan = [this] { onScan(); },
            .updatePreview = [this] { preview_->settingsChanged(*state_); },
            .reloadGameList =
                [this] {
                    gameList_->clear();
                    showLibraryError(loadLibrary(true));
                },
            .writeSettings = [this] { writeSettingsFile(); },
            .repaintPreview = [this] { update(control(kPreview)->geometry()); }});
    new PointerWatch(this, [this](std::optional<QPoint> at) { followPointer(at); });
}

CMainDlg::~CMainDlg() = default;

bool CMainDlg::initMainWindow() {
    addAboutEntry();
    setWindowIcon(programIcon(IconId::program));
    state_->programFolder = platform::currentFolder();

    if (!loadSettings(state_->settingsPath(), state_->config) && runFirstRunConfiguration()) {
        closeRequested = true;
        shutdownMainWindow();
        return false;
    }
    removeWriteLeftovers(*state_);
    applyColourScheme();
    removeStaleWorkFolders(settings().saveDirectory);  // left by a scan that was killed
    state_->marks = loadGameMarks(state_->marksPath(), std::cerr);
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
    if (runFrontendConfiguration()) return true;
    // The folders the first run names are there to be filled, the ROM folder first of all.
    const FrontendSettings& chosen = settings();
    for (const std::string* folder :
         {&chosen.romPath, &chosen.saveDirectory, &chosen.snapshotPath, &chosen.skinsDirectory})
        createFolderPath(state_->inProgramFolder(*folder));
    return false;
}

void CMainDlg::showLibraryError(LibraryLoadResult loadResult) {
    if (loadResult == LibraryLoadResult::crcError)
        messages_.showMessage(kLibraryCrcMessage, kLibraryCrcCaption);
}

void CMainDlg::applyScreenRule() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || screen->size() != QSize(640, 480)) return;
    FullScreen640 = true;
    move(0, 0);
    show();
    fitFrameToScreen();
}

// The whole window, its frame and caption included, covers the screen. A window manager adds
// the frame only after the window is shown, so the window is fitted again whenever the frame
// it was fitted with changes.
void CMainDlg::fitFrameToScreen() {
    const QMargins frame = windowHandle()->frameMargins();
    if (fittedFrame_ == frame) return;
    fittedFrame_ = frame;
    setFixedSize(screen()->size().shrunkBy(frame));
    move(0, 0);
}

void CMainDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (FullScreen640 && windowHandle()) fitFrameToScreen();
}

void CMainDlg::requestClose() {
    if (closeRequested) return;  // the window is already on its way out
    closeRequested = true;
    signals_->StopPreviewSignal.release();
    writeSettingsFile();
    // A save-data watcher still packing save files finishes first.
    watcher_->wait();
    waitForPreviewThreadEnd();
}

void CMainDlg::shutdownMainWindow() {
    if (!closeRequested) return;  // Escape and the hidden Exit button never close the window
    forgetListedGames();
    clearLibrary(state_->library);
    emptyFolder(skinWorkFolder(settings().saveDirectory), true);
    launch_.reset();
    watcher_.reset();
    preview_.reset();  // the slideshow has ended: the close request waited for it
    state_.reset();
    releasePictures();
    signals_.reset();
    done(QDialog::Rejected);
}

void CMainDlg::releasePictures() { skins_->releasePictures(); }

void CMainDlg::writeSettingsFile() {
    const platform::WriteResult result =
        writeSettings(state_->settingsPath(), state_->config, savedSelectionIndex());
    if (!result.ok())
        messages_.showMessage(settingsNotWrittenMessage(result), kSettingsErrorCaption);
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

// The skins drawn by QVR come first, so that the first-run skin is there to apply.
void CMainDlg::applySkin() {
    skins_->installBundledSkins();
    skins_->applySkin(false, false);
}

void CMainDlg::startPreviewThread() { preview_->start(*state_); }

void CMainDlg::waitForPreviewThreadEnd() { preview_->waitForEnd(); }

void CMainDlg::launchSelectedGame() { launch_->launch(); }

void CMainDlg::runLaunch(LaunchWaiter& waiter) {
    const auto runner = makeEmulatorRunner(state_->emulator, state_->programFolder);
    const RomInfo* game = selectedGame();
    const auto started = std::chrono::system_clock::now();
    const LaunchResult result = launchGame(*state_, *signals_, {selectedRow(), game},
                                           {messages_, *runner, waiter, *watcher_});
    if (game && recordPlay(*state_, *game, result.outcome, started,
                           std::chrono::system_clock::now()) == PlayRecorded::notSaved)
        std::cerr << "qvr: the play history could not be written to \"" << state_->marksPath()
                  << "\"\n";
}

// Back from a launch: the panel and the preview show the game as it is now. The slideshow
// starts again from the first snapshot even when the run was over before its wait ended (it
// only notices a busy period at the end of a wait), so the new snapshots are in it at once.
void CMainDlg::afterLaunch() {
    if (recentAction_->isChecked()) refreshListView(true);  // the game played comes first
    showSelectedGame();
    preview_->selectionChanged();
    focusGameList();
}

void CMainDlg::onColours() { colours_->onColours(); }

void CMainDlg::onSkins() { skins_->onSkins(); }

void CMainDlg::onCompress() { compress_->onCompress(); }

bool CMainDlg::runFrontendConfiguration() { return config_->runConfiguration(); }

}  // namespace qvr
