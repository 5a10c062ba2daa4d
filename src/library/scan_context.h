#pragma once
// What a scan keeps in its own order, whichever thread examined the files: the library being
// built (records, totals, side lists), the progress of the current folder, and the size the
// working buffer of a one-thread scan has reached.
#include <cstddef>

#include "library/item_findings.h"
#include "library/scan_item.h"
#include "model/game_library.h"

namespace qvr {

class ProgressSink;

class ScanContext {
public:
    ScanContext(GameLibrary& library, ProgressSink& progress);

    // Starts a folder: its progress range is `fileCount` files.
    void enterFolder(int fileCount);
    // Adds what examining `item` found to the library: the record with its duplicates node and
    // its bytes in the totals of its country, and the side-list nodes; then advances the
    // progress when the file counts as examined.
    void add(const ScanItem& item, ItemFindings findings);
    // The working buffer's size in a one-thread scan at this point: it grows to the largest
    // length any file so far asked of it.
    size_t bufferSize() const { return bufferSize_; }
    ProgressSink& progress() { return progress_; }

private:
    void fileExamined();

    GameLibrary& library_;
    ProgressSink& progress_;
    int position_ = 0;
    int range_ = 0;
    size_t bufferSize_;
};

}  // namespace qvr
