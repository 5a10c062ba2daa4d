/*
 * Runs the library compression for the listed games and reports it. The controller is also the
 * compression's observer: while compressLibrary runs, the overridden callbacks drive the progress
 * view, and afterwards compressionSummary turns the result into the closing message.
 */
#include "ui/compress_controller.h"

#include <cstdio>

#include "platform/file_system.h"
#include "ui/control_ids.h"

namespace qvr {

namespace {

// counted(1, "game", "games") gives "1 game"; 0 and any other count take the plural.
std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Binary units: 900 gives "900 bytes", 1536 gives "1.5 KB", 3145728 gives "3.00 MB".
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
    // Archives that are not ROM archives are counted as save archives.
    const int saveArchives = result.archivesMade - result.romArchivesMade;
    const bool moved = result.filesSetAside > 0 || result.filesUnmatched > 0;
    if (result.archivesMade == 0 && !moved) return "Nothing needed compressing.";
    // The space saved never goes negative: archives larger than their contents report "0 bytes
    // saved."
    std::string text = counted(result.romArchivesMade, "game", "games") + " packed, " +
                       counted(saveArchives, "save archive", "save archives") + " written: " +
                       sizeText(result.bytesPacked > result.bytesInArchives
                                    ? result.bytesPacked - result.bytesInArchives
                                    : 0) +
                       " saved.";
    const auto tellMoved = [&](int count, const char* one, const char* many, const char* where,
                               const char* folder) {
        // Each non-empty group adds a count line and the quoted subfolder of saveFolder; a count
        // of 0 adds nothing.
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
    // Focusing first leaves focus on the list even when an empty list returns below without any
    // message.
    list_.focusGameList();
    std::vector<const RomInfo*> games;
    for (const GameListItem& item : list_.listedGames()) games.push_back(item.game);
    if (games.empty()) return;

    const CompressionResult result = compressLibrary(app_, signals_, games, *this);
    if (result.rescanFollows())
        rescan_();  // the library's files have changed: it shows the list again
    else
        progress_.showList();
    // What was done, where set-aside files went, and what failed: one message.
    const std::string summary = compressionSummary(result, compressionFolders(app_).saveFolder);
    // Failures are appended after the summary and switch the message to the error caption.
    if (result.failures.empty())
        messages_.showMessage(summary, kCompressDoneCaption);
    else
        messages_.showMessage(summary + "\n\n" + compressionFailureMessage(result.failures),
                              kCompressErrorCaption);
    list_.focusGameList();
}

void CompressController::compressionStarted() { progress_.show(main_ids::kCompressingCaption); }

void CompressController::setRange(int maximum) {
    progress_.setRange(maximum);
    // repaint paints at once instead of waiting for the event loop.
    progress_.repaint();
}

void CompressController::setPosition(int position) { progress_.setPosition(position); }

void CompressController::keepAlive() { progress_.keepAlive(); }

void CompressController::compressionFinished() {
    progress_.hideCaption(main_ids::kCompressingCaption);
    progress_.repaint();
}

}  // namespace qvr
