#include <algorithm>
#include <mutex>

#include "library/folder_passes.h"
#include "library/game_list.h"
#include "library/library_scan.h"
#include "library/scan_names.h"

namespace qvr {

namespace {

int progressRange(const FolderListing& listing) {
    return int(std::count_if(listing.begin(), listing.end(), [](const platform::DirEntry& e) {
        return !e.isFolder && countsTowardProgress(e.name);
    }));
}

void handFirstGameToPreview(const AppState& app, SharedSignals& signals) {
    const auto items = buildGameList(app.library, app.settings());
    if (items.empty()) return;
    std::lock_guard lock(signals.PreviewLock);
    signals.PreviewGameName = items.front().game->fileName;
}

}  // namespace

void scanPass(AppState& app, SharedSignals& signals, ScanObserver& observer) {
    observer.passStarted();
    {
        const FrontendSettings& settings = app.settings();
        RomBuffer buffer;
        WorkFolder work(settings.saveDirectory);
        ScanContext context(app.library, buffer, work, observer);
        for (const ScanFolder& folder : buildFolderList(settings.romPath)) {
            const FolderListing listing = platform::findFiles(folder.path, "*.*");
            context.enterFolder(folder, progressRange(listing));
            scanCompressedFiles(context, listing);
            scanZipArchives(context, listing);
            scanRawImages(context, listing);
        }
    }
    handFirstGameToPreview(app, signals);
    observer.passFinished();
}

}  // namespace qvr
