#include "ui/compress_controller.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProgressBar>
#include <cstdio>

#include "platform/file_system.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"

namespace qvr {

using namespace main_ids;

namespace {

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string sizeText(uint64_t bytes) {
    char text[32];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.2f MB", double(bytes) / (1024.0 * 1024.0));
    else if (bytes >= 1024)
        std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
    else
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
}

}  // namespace

std::string compressionSummary(const CompressionResult& result, const std::string& saveFolder) {
    const int saveArchives = result.archivesMade - result.romArchivesMade;
    const bool moved = result.filesSetAside > 0 || result.filesUnmatched > 0;
    if (result.archivesMade == 0 && !moved) return "Nothing needed compressing.";
    std::string text = counted(result.romArchivesMade, "game", "games") + " packed, " +
                       counted(saveArchives, "save archive", "save archives") + " written: " +
                       sizeText(result.bytesPacked > result.bytesInArchives
                                    ? result.bytesPacked - result.bytesInArchives
                                    : 0) +
                       " saved.";
    const auto tellMoved = [&](int count, const char* one, const char* many, const char* where,
                               const char* folder) {
        if (count == 0) return;
        text += '\n';
        text += counted(count, one, many);
        text += where;
        text += "\n\"";
        text += platform::joinPath(saveFolder, folder);
        text += '"';
    };
    tellMoved(result.filesSetAside, "save file", "save files",
              " of games that have a save archive already set aside in:", kSaveExistsFolder);
    tellMoved(result.filesUnmatched, "file", "files",
              " of no listed game moved to:", kUnmatchedFolder);
    return text;
}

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
    // What was done, where set-aside files went, and what failed: one message.
    const std::string summary =
        compressionSummary(result, compressionFolders(window_.appState()).saveFolder);
    if (result.failures.empty())
        window_.messages().showMessage(summary, kCompressDoneCaption);
    else
        window_.messages().showMessage(
            summary + "\n\n" + compressionFailureMessage(result.failures), kCompressErrorCaption);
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
