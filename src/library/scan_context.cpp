/*
 * Folds each examined item's findings into the library in the order add is called, updating
 * per-country size totals and the side lists. It also moves the current folder's progress. It
 * tracks the largest buffer length any item asked for as well.
 */
#include "library/scan_context.h"

#include <algorithm>

#include "model/user_interaction.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

// Megabytes in single precision, as the library keeps its totals.
float megabytes(uint64_t bytes) { return float(bytes) * (1.0f / 1048576.0f); }

}  // namespace

// The buffer starts at its smallest size, and bufferSize_ only ever grows through max, so
// bufferSize() never reports less than kRomBufferSize.
ScanContext::ScanContext(GameLibrary& library, ProgressSink& progress)
    : library_(library), progress_(progress), bufferSize_(kRomBufferSize) {}

void ScanContext::enterFolder(int fileCount) {
    position_ = 0;
    range_ = fileCount;
    progress_.setRange(range_);
    progress_.setPosition(0);
    progress_.keepAlive();
}

void ScanContext::add(const ScanItem& item, ItemFindings findings) {
    bufferSize_ = std::max(bufferSize_, findings.bufferDemand);
    const std::string path = item.path();
    if (findings.record) {
        const bool japanese = findings.record->isJapanese();
        const auto flag = uint8_t(japanese ? 1 : 0);
        // Every record gets a duplicates node carrying its image checksum and a flag of 1 when
        // Japanese, 0 otherwise.
        library_.duplicates.push_back({path, int32_t(findings.record->imageCrc), flag});
        if (japanese) {
            library_.japStoredMB += megabytes(findings.storedBytes);
            library_.japUncompressedMB += megabytes(findings.uncompressedBytes);
        } else {
            library_.nonJapStoredMB += megabytes(findings.storedBytes);
            library_.nonJapUncompressedMB += megabytes(findings.uncompressedBytes);
        }
        library_.games.push_back(std::move(findings.record));
        // A nonzero romCount puts the file on the multiple-ROM list with that count and the same
        // country flag.
        if (findings.romCount != 0)
            library_.zipsWithMultipleRoms.push_back({path, findings.romCount, flag});
    }
    if (findings.withoutRoms) library_.zipsWithoutRoms.push_back({path, 0, 0});
    if (findings.error) library_.zipsWithErrors.push_back({path, *findings.error, 0});
    if (findings.examined) fileExamined();
}

void ScanContext::fileExamined() {
    // The range counts names, some of which (later parts of a set) are never examined alone.
    position_ = std::min(position_ + 1, range_);
    progress_.setPosition(position_);
    progress_.keepAlive();
}

}  // namespace qvr
