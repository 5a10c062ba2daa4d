#pragma once
// The main window (dialog 102): the game list, the information panel, the library statistics,
// the snapshot preview and the control panel. It owns the process-wide state from start-up to
// shutdown and runs modally for the whole life of the program.
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_database.h"
#include "app/save_data_watcher.h"
#include "library/game_finder.h"
#include "library/game_list.h"
#include "library/library_scan.h"
#include "skin/skin_tooltips.h"
#include "ui/colour_controller.h"
#include "ui/compress_controller.h"
#include "ui/config_controller.h"
#include "ui/game_list_box.h"
#include "ui/game_list_view.h"
#include "ui/launch_controller.h"
#include "ui/preview_controller.h"
#include "ui/progress_view.h"
#include "ui/skin_controller.h"
#include "ui/skinned_window.h"

class QAction;
class QMenu;
class QListWidgetItem;
class QLabel;

namespace qvr {

class FindField;
class MessageSink;
class PathPicker;

// The system-menu command of the About entry; commands 16 to 31 open the About dialog.
inline constexpr int kAboutCommand = 16;
inline constexpr char kAboutEntryText[] = "&About Qoverin...";
// "QVR" and a no-break space: the caption that the single-instance rule looks for.
inline constexpr char kMainWindowCaption[] = "QVR\u00A0";

class CMainDlg : public QDialog, private ScanObserver, private GameListView, private SkinnedWindow {
    Q_OBJECT

public:
    // `sharedSignals` are created before the window; the window closes them at shutdown.
    CMainDlg(std::unique_ptr<SharedSignals> sharedSignals, MessageSink& messages,
             PathPicker& pickers);
    ~CMainDlg() override;

    // The start-up sequence. False when the first-run configuration was cancelled: the window
    // has then been shut down and must not run.
    bool initMainWindow();
    // The close request (close box): stops the preview, writes the settings, waits for the
    // worker threads, then closes through the cancel command.
    void requestClose();
    // The cancel command: the final teardown, only once the close has been requested.
    void shutdownMainWindow();

    // Fills the game list from the library, or from qvr.dat when the library is empty.
    // The callers show the message.
    LibraryLoadResult loadLibrary(bool reload);
    // Dialog 129 and its changes; true only when the first-run configuration was cancelled.
    bool runFrontendConfiguration();

    // Colours the nine coloured controls from the colour scheme (skins, colour dialog).
    void applyColourScheme() override;
    // The tooltips take the ToolTips colours of the scheme (skins, colour dialog).
    void applyToolTipColours() override;
    // The skin's pictures; a null picture leaves its element undrawn.
    void setBackgroundPicture(QImage picture) override;
    void setLogoPicture(QPixmap picture) override;
    const QImage& backgroundPicture() const override { return background_; }
    // The tooltips of the ten panel buttons and the panel's check box, in the skin keys' order.
    void setToolTipTexts(const SkinToolTips& texts) override;
    // qvr.cfg with the current state and list selection.
    void writeSettingsFile();

    // Read by the other windows and by tests.
    const AppState& appState() const { return *state_; }
    AppState& appState() { return *state_; }
    SkinController& skinController() { return *skins_; }
    SharedSignals& sharedSignals() { return *signals_; }
    bool logoShown() const { return LogoShown; }
    bool overPreview() const { return OverPreview; }
    QRect previewHitRect() const { return previewHitRect_; }
    LaunchController& launchController() { return *launch_; }
    // The listed games in list order, as the report and the compression see them: every game
    // that qvr.cfg's filters list, whatever the find field or the favourites view hide.
    std::vector<GameListItem> listedGames() const override { return listed_; }

    // Narrowing the list: the find field, favourites only and recently played. They are kept
    // for the session only; qvr.cfg does not change.
    FindField* findField() const { return findField_; }
    void openFind();
    void closeFind();
    void setFavouritesOnly(bool on);
    void setRecentlyPlayed(bool on);
    // Marks or unmarks the selected game as a favourite and writes the marks file.
    void toggleFavourite();
    // The list's context menu for the selected game, owned by the caller.
    std::unique_ptr<QMenu> makeListMenu();
    // The play history and favourite of an item, as its tooltip gives them.
    QString gameNote(const QListWidgetItem* item) const;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls and appearance.
    void buildControls();
    void routeControls();
    void addAboutEntry();
    void registerToolTips();
    QWidget* control(int id) const;

    // Start-up and shutdown steps.
    bool runFirstRunConfiguration();
    void showLibraryError(LibraryLoadResult loadResult);
    void restoreWindowStates();
    void applyScreenRule();
    void fitFrameToScreen();
    void updatePreviewHitRect();
    void followPointer(std::optional<QPoint> at);
    void releasePictures();

    // The scan as the window shows it: the progress bar stands in for the list meanwhile.
    void passStarted() override;
    void passFinished() override;
    void scanFinished() override;
    void setRange(int maximum) override;
    void setPosition(int position) override;
    void keepAlive() override;

    // The game list.
    void clearLibraryTexts();
    void showListedLibrary();
    void forgetListedGames();
    // Find, favourites and the list's menu.
    void buildListTools();
    void refreshListView(bool narrowing);
    void showFoundGames(bool narrowing);
    void showRomCount(size_t shown);
    int savedSelectionIndex() const;
    void openGameFolder();
    void copyGamePath();
    std::string gamePath(const RomInfo& game) const;
    void showEmptyListHint();
    void fillGameList(const std::vector<GameListItem>& items);
    void selectGame(int index);
    int selectedRow() const;
    const RomInfo* selectedGame() const;
    const RomInfo* gameOf(const QListWidgetItem* item) const;
    void showSelectedGame();
    void handOverToPreview(const std::string& fileName) override;
    void focusGameList() override;

    // Handlers.
    void onGameSelected();
    void onRandomGame();
    void onRomReport();
    void onFlip();
    void onShowPanelClicked();
    void systemCommand(int command);
    void openAbout();

    void applySkin();
    void startPreviewThread();
    void waitForPreviewThreadEnd();
    void paintPreview(QPainter& painter);
    void launchSelectedGame();
    void runLaunch(LaunchWaiter& waiter);
    void afterLaunch();
    void onEmulatorSettings(bool thisGame);
    void onScan();
    void onColours();
    void onSkins();
    void onCompress();

    FrontendSettings& settings() { return state_->settings(); }
    ColourScheme& colourScheme() { return state_->config.colourScheme; }

    std::unique_ptr<SharedSignals> signals_;
    std::unique_ptr<AppState> state_;
    // After the shared objects: both end their work before those go.
    std::unique_ptr<PreviewController> preview_;
    std::unique_ptr<SaveDataWatcher> watcher_;  // outlives each launch: it packs afterwards
    std::unique_ptr<LaunchController> launch_;
    MessageSink& messages_;
    ProgressView progress_;  // for the scan and the compression

    std::unique_ptr<SkinController> skins_;
    std::unique_ptr<ColourController> colours_;
    std::unique_ptr<CompressController> compress_;
    std::unique_ptr<ConfigController> config_;
    GameListBox* gameList_ = nullptr;
    std::vector<GameListItem> listed_;     // every listed game, in list order
    std::vector<GameListItem> viewItems_;  // those the favourites or recently-played view keeps
    std::unique_ptr<GameFinder> finder_;   // over viewItems_
    FindField* findField_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* favouriteAction_ = nullptr;
    QAction* favouritesOnlyAction_ = nullptr;
    QAction* recentAction_ = nullptr;
    QLabel* emptyListHint_ = nullptr;  // over an empty list: how to fill it
    QAction* aboutAction_ = nullptr;
    QImage background_;  // the skin's background, mirrored while the window is flipped
    QPixmap logo_;
    QRect previewHitRect_;
    std::optional<QMargins> fittedFrame_;  // the frame margins the window was last fitted with

    // These flags keep the names the window's behaviour has always been described with
    // (closeRequested, LogoShown, FullScreen640, OverPreview), so that a search for a state of
    // that description lands here; the class's own members otherwise end in an underscore.
    bool closeRequested = false;
    bool LogoShown = true;  // the control panel is hidden and the logo drawn in its place
    bool FullScreen640 = false;
    bool OverPreview = false;
};

}  // namespace qvr
