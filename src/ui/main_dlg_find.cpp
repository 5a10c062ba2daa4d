// Narrowing the game list and the list's own commands: the find field, favourites, recently
// played games, the play history in the tooltip and the list's context menu.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QUrl>

#include "library/marked_games.h"
#include "platform/file_system.h"
#include "ui/control_ids.h"
#include "ui/find_field.h"
#include "ui/game_list_delegate.h"
#include "ui/main_dlg.h"

namespace qvr {
namespace {

using namespace main_ids;

QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

QAction* addShortcut(QWidget* window, const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

}  // namespace

void CMainDlg::buildListTools() {
    findField_ = new FindField(this, gameList_);
    findField_->setObjectName(QStringLiteral("findField"));
    connect(findField_, &QLineEdit::textChanged, this, [this] { showFoundGames(true); });
    connect(findField_, &FindField::closeRequested, this, &CMainDlg::closeFind);

    gameList_->setItemDelegate(new GameListDelegate(gameList_, [this](const QModelIndex& line) {
        const RomInfo* game = gameOf(gameList_->item(line.row()));
        return game && state_->marks.isFavourite(*game);
    }));
    gameList_->setToolTipNote([this](const QListWidgetItem* item) { return gameNote(item); });
    gameList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gameList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QListWidgetItem* item = gameList_->itemAt(at)) gameList_->setCurrentItem(item);
        makeListMenu()->exec(gameList_->viewport()->mapToGlobal(at));
    });
    // "/" in the list opens the find field, as in many programs' lists; other keys keep the
    // list's own type-ahead.
    gameList_->installEventFilter(this);

    findAction_ = addShortcut(this, "&Find a Game...", QKeySequence::Find);
    connect(findAction_, &QAction::triggered, this, &CMainDlg::openFind);
    favouriteAction_ = addShortcut(this, "F&avourite", QKeySequence(Qt::CTRL | Qt::Key_D));
    favouriteAction_->setCheckable(true);
    connect(favouriteAction_, &QAction::triggered, this, &CMainDlg::toggleFavourite);
    favouritesOnlyAction_ =
        addShortcut(this, "Favourites &Only", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    favouritesOnlyAction_->setCheckable(true);
    connect(favouritesOnlyAction_, &QAction::toggled, this, &CMainDlg::setFavouritesOnly);
    recentAction_ = addShortcut(this, "&Recently Played", QKeySequence(Qt::CTRL | Qt::Key_R));
    recentAction_->setCheckable(true);
    connect(recentAction_, &QAction::toggled, this, &CMainDlg::setRecentlyPlayed);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gameList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("/")) {
            openFind();
            return true;
        }
        if (key->key() == Qt::Key_Escape && findField_->isVisible()) {
            closeFind();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CMainDlg::openFind() {
    if (!gameList_->isVisible()) return;  // a scan or compression stands in for the list
    findField_->placeOverList();
    findField_->show();
    findField_->setFocus();
    findField_->selectAll();
}

// Escape: the whole list again, the highlight on the same game.
void CMainDlg::closeFind() {
    findField_->hide();
    findField_->clear();
    focusGameList();
}

void CMainDlg::setFavouritesOnly(bool on) {
    const QSignalBlocker quiet(favouritesOnlyAction_);
    favouritesOnlyAction_->setChecked(on);
    refreshListView(true);
}

void CMainDlg::setRecentlyPlayed(bool on) {
    const QSignalBlocker quiet(recentAction_);
    recentAction_->setChecked(on);
    refreshListView(true);
}

// The list refilled with the games the views keep, the highlight kept on the same game while
// it stays in the list, then narrowed to those the find field finds among them.
void CMainDlg::refreshListView(bool narrowing) {
    const RomInfo* highlighted = selectedGame();
    viewItems_ = listed_;
    if (favouritesOnlyAction_->isChecked()) viewItems_ = favouritesOnly(viewItems_, state_->marks);
    if (recentAction_->isChecked()) viewItems_ = recentlyPlayed(viewItems_, state_->marks);
    finder_ = std::make_unique<GameFinder>(viewItems_);
    fillGameList(viewItems_);
    const auto kept =
        std::find_if(viewItems_.begin(), viewItems_.end(),
                     [&](const GameListItem& item) { return item.game == highlighted; });
    if (highlighted && kept != viewItems_.end()) {
        const QSignalBlocker quiet(gameList_);
        gameList_->setCurrentRow(int(kept - viewItems_.begin()));
    }
    showFoundGames(narrowing);
}

// Only the games found stay shown, the highlight kept on the same game while it stays shown.
// Otherwise, while the user narrows the list, the first game found is highlighted and shown; a
// list being filled leaves the choice to its caller.
void CMainDlg::showFoundGames(bool narrowing) {
    if (!finder_) return;  // no library to show (a scan is replacing it)
    const std::vector<size_t> found = finder_->find(findField_->text().toLocal8Bit().toStdString());
    gameList_->showOnlyRows(found);
    showRomCount(found.size());
    const int row = selectedRow();
    if (row >= 0 && !gameList_->isRowHidden(row)) {
        gameList_->scrollToItem(gameList_->item(row));
        return;
    }
    if (row >= 0) {  // a hidden game is no longer the one that Enter or a menu command takes
        const QSignalBlocker quiet(gameList_);
        gameList_->setCurrentRow(-1);
    }
    if (found.empty() || !narrowing) return;
    selectGame(0);
    showSelectedGame();
    preview_->selectionChanged();
}

// "%d" as ever; while the list is narrowed, the games shown of the games listed.
void CMainDlg::showRomCount(size_t shown) {
    const size_t listed = listed_.size();
    findControl<QLineEdit>(this, kRomCount)
        ->setText(shown == listed ? QString::number(shown)
                                  : QStringLiteral("%1/%2").arg(shown).arg(listed));
}

// The selection kept in qvr.cfg counts in the whole list, which the next start shows.
int CMainDlg::savedSelectionIndex() const {
    const RomInfo* game = selectedGame();
    for (size_t i = 0; i < listed_.size(); ++i)
        if (game && listed_[i].game == game) return int(i);
    return gameList_->currentRow();
}

void CMainDlg::toggleFavourite() {
    const RomInfo* game = selectedGame();
    if (!game) return;
    state_->marks.setFavourite(*game, !state_->marks.isFavourite(*game));
    const platform::WriteResult written = saveGameMarks(state_->marksPath(), state_->marks);
    if (!written.ok())
        messages_.showMessage("The favourites could not be saved:\n" + written.cause(),
                              "Favourites");
    if (favouritesOnlyAction_->isChecked())
        refreshListView(true);
    else
        gameList_->viewport()->update();
}

QString CMainDlg::gameNote(const QListWidgetItem* item) const {
    const RomInfo* game = gameOf(item);
    if (!game || !state_) return {};
    const PlayHistory history = state_->marks.history(*game);
    QStringList lines;
    if (state_->marks.isFavourite(*game)) lines << GameListDelegate::favouriteMark() + " Favourite";
    if (history.runs > 0) lines << toText(playHistoryText(history));
    return lines.join('\n');
}

std::string CMainDlg::gamePath(const RomInfo& game) const {
    const std::string& romPath = state_->settings().romPath;
    const std::string folder =
        game.hasSubfolder() ? platform::joinPath(romPath, game.subfolder) : romPath;
    return platform::joinPath(state_->inProgramFolder(folder), game.fileName);
}

// Handed to the desktop as a folder address: no shell ever sees the name.
void CMainDlg::openGameFolder() {
    const RomInfo* game = selectedGame();
    if (!game) return;
    const std::string path = gamePath(*game);
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(toText(path.substr(0, path.size() - game->fileName.size()))));
}

void CMainDlg::copyGamePath() {
    if (const RomInfo* game = selectedGame())
        QGuiApplication::clipboard()->setText(toText(gamePath(*game)));
}

std::unique_ptr<QMenu> CMainDlg::makeListMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const RomInfo* game = selectedGame();
    if (game) {
        const PlayHistory history = state_->marks.history(*game);
        if (history.runs > 0) menu->addAction(toText(playHistoryText(history)))->setEnabled(false);
        menu->addAction("&Play", this, &CMainDlg::launchSelectedGame);
        menu->addAction("ZSnes &Cfg (This Game)...", this, [this] { onEmulatorSettings(true); });
        favouriteAction_->setChecked(state_->marks.isFavourite(*game));
        menu->addAction(favouriteAction_);
        menu->addSeparator();
        menu->addAction("Open ROM &Folder", this, &CMainDlg::openGameFolder);
        menu->addAction("Copy File &Path", this, &CMainDlg::copyGamePath);
        menu->addSeparator();
    }
    menu->addAction(findAction_);
    menu->addAction(favouritesOnlyAction_);
    menu->addAction(recentAction_);
    return menu;
}

}  // namespace qvr
