#pragma once
// The files of a pass, examined on worker threads and added to the library in the order a
// one-thread scan adds them. The walk hands over folders and files in that order; what the
// workers find is taken back in the same order on the scan's own thread, which also examines
// the files that need the work folder or the exact working-buffer size, so that the library,
// its side lists, its totals and the progress are those of a one-thread scan, byte for byte.
// With one thread every file is examined on the scan's own thread as it is handed over. With a
// scan cache, files unchanged since the last scan are not examined: their findings are taken
// from it, in the same order.
#include <cstddef>
#include <deque>
#include <optional>

#include "library/item_examiner.h"
#include "library/ordered_workers.h"
#include "library/scan_cache.h"
#include "library/scan_context.h"

namespace qvr {

class ScanPipeline {
public:
    ScanPipeline(ScanContext& context, const WorkFolder& work, int threads,
                 ScanCache* cache = nullptr);

    // A folder starts: its progress range is `fileCount` files.
    void enterFolder(int fileCount);
    // `stamps` are those of the item's folder as the walk listed it.
    void examine(const ScanItem& item, const FolderStamps& stamps);
    // Adds the findings of every file still outstanding.
    void finish();

private:
    struct Step {
        std::optional<ScanItem> item;  // absent for the start of a folder
        int fileCount = 0;
        bool submitted = false;             // handed to the workers
        std::optional<ScanInputs> inputs;   // with a cache: the item's files as listed
        std::optional<ScanCache::Hit> hit;  // what the cache holds for them
    };

    void push(Step step);
    void addOldest();

    ScanContext& context_;
    ScanCache* cache_;
    ItemExaminer inOrder_;
    // Each with an examiner of its own (its own working buffer); none with one thread.
    std::optional<OrderedWorkers<ScanItem, ItemFindings>> workers_;
    std::deque<Step> steps_;  // handed over and not yet added, oldest first
    size_t maxAhead_;         // steps the walk may run ahead of the library
};

}  // namespace qvr
