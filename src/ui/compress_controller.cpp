#include "ui/compress_controller.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProgressBar>

#include "ui/control_ids.h"
#include "ui/main_dlg.h"

namespace qvr {

using namespace main_ids;

void CompressController::onCompress() {
    auto* list = findControl<QListWidget>(&window_, kGameList);
    list->setFocus();
    std::vector<const RomInfo*> games;
    for (const GameListItem& item : window_.listedGames()) games.push_back(item.game);
    if (games.empty()) return;

    const CompressionResult result =
        compressLibrary(window_.appState(), window_.sharedSignals(), games, *this);
    if (result.rescanFollows())
        rescan_();  // the library's files have changed: it shows the list again
    else
        showList();
    if (!result.failures.empty())
        window_.messages().showMessage(compressionFailureMessage(result.failures),
                                       kCompressErrorCaption);
    list->setFocus();
}

void CompressController::compressionStarted() {
    findControl(&window_, kGameList)->hide();
    findControl(&window_, kProgress)->show();
    findControl(&window_, kCompressingCaption)->show();
    window_.repaint();
}

void CompressController::setRange(int maximum) {
    auto* progress = findControl<QProgressBar>(&window_, kProgress);
    progress->setRange(0, maximum);
    progress->setValue(0);
    window_.repaint();
}

void CompressController::setPosition(int position) {
    findControl<QProgressBar>(&window_, kProgress)->setValue(position);
}

void CompressController::keepAlive() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CompressController::compressionFinished() {
    findControl(&window_, kCompressingCaption)->hide();
    window_.repaint();
}

void CompressController::showList() {
    findControl(&window_, kProgress)->hide();
    findControl(&window_, kGameList)->show();
}

}  // namespace qvr
