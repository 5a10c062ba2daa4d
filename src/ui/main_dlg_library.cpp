// The game list of the main window: filling it from the library, the selection and the
// information panel, the random game and the ROM report.
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "app/game_database.h"
#include "library/random_pick.h"
#include "model/user_interaction.h"
#include "report/rom_report.h"
#include "ui/control_ids.h"
#include "ui/info_panel.h"
#include "ui/main_dlg.h"

namespace qvr {
namespace {

using namespace main_ids;

QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

}  // namespace

LibraryLoadResult CMainDlg::loadLibrary(bool reload) {
    clearLibraryTexts();
    GameLibrary& library = state_->library;
    if (library.empty()) {
        const LibraryLoadResult result = readLibraryFile(state_->databasePath(), library, reload);
        if (result != LibraryLoadResult::loaded) {
            showEmptyListHint();
            return result;
        }
    }
    showListedLibrary();
    preview_->libraryChanged(library.gameCount());

    const int index = initialSelection(gameList_->shownCount(), settings().selectedIndex, reload);
    if (index >= 0) {
        selectGame(index);
        showSelectedGame();
    }
    preview_->selectionChanged();
    return LibraryLoadResult::loaded;
}

// The information panel, the library size and the number of games.
void CMainDlg::clearLibraryTexts() {
    findControl<InfoPanel>(this, kInfoValues)->showValues({});
    findControl<QLineEdit>(this, kLibrarySize)->clear();
    findControl<QLineEdit>(this, kRomCount)->clear();
}

// The listed games, the library size and the number of listed games.
void CMainDlg::showListedLibrary() {
    const GameLibrary& library = state_->library;
    listed_ = buildGameList(library, settings());
    refreshListView(false);
    findControl<QLineEdit>(this, kLibrarySize)
        ->setText(toText(librarySizeText(library, settings())));
    showEmptyListHint();
}

// An empty list says how to fill it, in the list itself, where the games would be.
void CMainDlg::showEmptyListHint() {
    if (!emptyListHint_) {
        emptyListHint_ = new QLabel(gameList_->viewport());
        emptyListHint_->setObjectName("emptyListHint");
        emptyListHint_->setAlignment(Qt::AlignCenter);
        emptyListHint_->setWordWrap(true);
        emptyListHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString hint;
    // Only the whole list: a find or a view that shows nothing says so in the count box.
    if (listed_.empty() && state_->library.gameCount() > 0)
        hint = "The list options (Frontend Cfg) hide every game of the library.";
    else if (listed_.empty())
        hint = "No games yet.\n\nPut your ROM images into\n" +
               toText(state_->inProgramFolder(settings().romPath)) + "\nand press Scan.";
    emptyListHint_->setText(hint);
    // The viewport takes its size only when the window is laid out: the list's own is known.
    const int frame = gameList_->frameWidth();
    emptyListHint_->setGeometry(
        QRect(QPoint(0, 0), gameList_->size()).adjusted(4, 4, -2 * frame - 4, -2 * frame - 4));
    emptyListHint_->setVisible(!hint.isEmpty());
}

// The library is about to go. The list's items name places in it that the next library gives
// to other games, so they go with it, as does everything that points into it.
void CMainDlg::forgetListedGames() {
    gameList_->clear();
    listed_.clear();
    viewItems_.clear();
    finder_.reset();
}

void CMainDlg::fillGameList(const std::vector<GameListItem>& items) {
    const QSignalBlocker quiet(gameList_);
    gameList_->clear();
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const GameListItem& listed : items) texts.push_back(toText(listed.text));
    gameList_->addItems(texts);
    for (size_t i = 0; i < items.size(); ++i)
        gameList_->item(int(i))->setData(kGamePlaceRole, qulonglong(items[i].position));
}

// The library's record of an item, found by the item's place in the library; none when the
// place is not (or no longer) in the library.
const RomInfo* CMainDlg::gameOf(const QListWidgetItem* item) const {
    if (!item || !state_) return nullptr;
    bool named = false;
    const qulonglong place = item->data(kGamePlaceRole).toULongLong(&named);
    const auto& games = state_->library.games;
    return named && place < games.size() ? games[size_t(place)].get() : nullptr;
}

// Selects the `index`th item of those shown and scrolls it to the top of the list, without the
// selection notification.
void CMainDlg::selectGame(int index) {
    const QSignalBlocker quiet(gameList_);
    const int row = gameList_->shownRow(index);
    gameList_->setCurrentRow(row);
    if (row >= 0) gameList_->scrollToItem(gameList_->item(row), QAbstractItemView::PositionAtTop);
}

// The highlighted line is the selected game. A click below the last line takes the highlight
// away while the current line stays: then no game is selected.
int CMainDlg::selectedRow() const {
    const QList<QListWidgetItem*> highlighted = gameList_->selectedItems();
    return highlighted.isEmpty() ? -1 : gameList_->row(highlighted.front());
}

const RomInfo* CMainDlg::selectedGame() const { return gameOf(gameList_->item(selectedRow())); }

// The information panel shows the selected game, and the preview is told its file name; without
// a selected game both show none.
void CMainDlg::showSelectedGame() {
    const RomInfo* game = selectedGame();
    if (!game) {
        findControl<InfoPanel>(this, kInfoValues)->showValues({});
        handOverToPreview({});
        return;
    }
    QStringList lines = toText(panelText(*game)).split("\r\n");
    if (lines.endsWith(QString())) lines.removeLast();
    findControl<InfoPanel>(this, kInfoValues)->showValues(lines);
    handOverToPreview(game->fileName);
}

void CMainDlg::handOverToPreview(const std::string& fileName) { preview_->handOver(fileName); }

void CMainDlg::focusGameList() { gameList_->setFocus(); }

void CMainDlg::onGameSelected() {
    showSelectedGame();
    preview_->selectionChanged();
}

// A game drawn with the processor time as the seed, shown and launched.
void CMainDlg::onRandomGame() {
    focusGameList();
    const int index = pickRandomIndex(gameList_->shownCount(), processorTimeSeed());
    if (index < 0) return;
    selectGame(index);
    onGameSelected();
    launchSelectedGame();
    focusGameList();
}

void CMainDlg::onRomReport() {
    const RomReportResult report = writeRomReport(listedGames(), state_->library, settings());
    messages_.showMessage(report.message, report.caption);
}

}  // namespace qvr
