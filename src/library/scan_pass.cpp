#include <mutex>

#include "library/game_list.h"
#include "library/library_scan.h"
#include "library/scan_pipeline.h"
#include "library/work_folder.h"

namespace qvr {

void scanPass(AppState& app, SharedSignals& signals, ScanObserver& observer,
              const ScanOptions& options) {
    observer.passStarted();
    {
        const FrontendSettings& settings = app.settings();
        WorkFolder work(settings.saveDirectory);
        const std::vector<ScanFolder> folders = buildFolderList(settings.romPath);
        ScanContext context(app.library, observer);
        ScanPipeline pipeline(context, work, options.threads);
        for (const ScanFolder& folder : folders) {
            const FolderListing listing = platform::findFiles(folder.path, "*.*");
            pipeline.enterFolder(progressRange(listing));
            for (const ScanItem& item : folderItems(folder, listing)) pipeline.examine(item);
        }
        pipeline.finish();
    }
    finishPass(app, signals, observer);
}

void finishPass(const AppState& app, SharedSignals& signals, ScanObserver& observer) {
    const auto items = buildGameList(app.library, app.settings());
    if (!items.empty()) {
        std::lock_guard lock(signals.PreviewLock);
        signals.PreviewGameName = items.front().game->fileName;
    }
    observer.passFinished();
}

}  // namespace qvr
