/*
 * Runs one library scan pass. For each folder of the ROM path it converts the listed entries into
 * the listing form, announces the folder's progress range to the pipeline, and then hands over the
 * folder's items in scan order. The inner block ends the pipeline and the work folder, which
 * deletes its files and itself, before finishPass builds the game list from the library.
 */
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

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
            // Listed and stamped before anything in the folder is read: a file that changes
            // while it is read no longer matches its stamp afterwards and is not remembered.
            FolderListing listing;
            std::vector<platform::StampedName> files;
            for (const platform::StampedEntry& entry : folder.entries) {
                // Folders are listed with size 0 whatever their stamp holds.
                const uint64_t size = entry.isFolder ? 0 : entry.stamp.size;
                const int64_t ns = entry.stamp.modifiedNs;
                // Nanoseconds become whole seconds rounded down, since C++ division truncates
                // toward zero. For example, -1500000000 ns gives -1 from the division, and the
                // negative remainder takes one more, giving -2 s.
                const auto modified = std::time_t(ns / 1000000000 - (ns % 1000000000 < 0 ? 1 : 0));
                listing.push_back({entry.name, entry.isFolder, size, modified});
                // Stamps are only gathered when there is a cache to compare them with.
                if (cache && !entry.isFolder) files.push_back({entry.name, entry.stamp});
            }
            pipeline.enterFolder(progressRange(listing));
            const FolderStamps stamps(std::move(files));
            for (const ScanItem& item : folderItems(folder, listing))
                pipeline.examine(item, stamps);
        }
        // Adds every finding still held back before the pipeline and the work folder go out of
        // scope.
        pipeline.finish();
    }
    finishPass(app, observer);
}

void finishPass(const AppState& app, ScanObserver& observer) {
    const auto items = buildGameList(app.library, app.settings());
    // The first entry of the built list, if there is one, is handed to the preview.
    if (!items.empty()) observer.handOverToPreview(items.front().game->fileName);
    observer.passFinished();
}

}  // namespace qvr
