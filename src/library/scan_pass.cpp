#include "library/game_list.h"
#include "library/library_scan.h"
#include "library/scan_cache.h"
#include "library/scan_pipeline.h"
#include "library/work_folder.h"

namespace qvr {

void scanPass(AppState& app, ScanObserver& observer, const ScanOptions& options, ScanCache* cache) {
    observer.passStarted();
    {
        const FrontendSettings& settings = app.settings();
        WorkFolder work(settings.saveDirectory);
        const std::vector<ScanFolder> folders = buildFolderList(settings.romPath);
        ScanContext context(app.library, observer);
        ScanPipeline pipeline(context, work, options.threads, cache);
        for (const ScanFolder& folder : folders) {
            const FolderListing listing = platform::findFiles(folder.path, "*.*");
            pipeline.enterFolder(progressRange(listing));
            // Stamped before anything in the folder is read: a file that changes while it is
            // read no longer matches its stamp afterwards and is not remembered.
            const FolderStamps stamps(cache ? platform::listFileStamps(folder.path)
                                            : std::vector<platform::StampedName>());
            for (const ScanItem& item : folderItems(folder, listing))
                pipeline.examine(item, stamps);
        }
        pipeline.finish();
    }
    finishPass(app, observer);
}

void finishPass(const AppState& app, ScanObserver& observer) {
    const auto items = buildGameList(app.library, app.settings());
    if (!items.empty()) observer.handOverToPreview(items.front().game->fileName);
    observer.passFinished();
}

}  // namespace qvr
