/*
 * Dispatches each scan item to the examination of its kind and records how far that examination
 * grew the working buffer. The demand is reset first, so each findings reports only its own item's
 * growth.
 */
#include "library/item_examiner.h"

#include "rom/rom_analysis.h"

namespace qvr {

ItemExaminer::ItemExaminer(const WorkFolder* work) : work_(work) {}

ItemFindings ItemExaminer::examine(const ScanItem& item) {
    buffer_.resetDemand();
    ItemFindings findings;
    switch (item.kind) {
        case ItemKind::compressedImage:
            findings = examineCompressedImage(*this, item);
            break;
        case ItemKind::numberedSet:
            findings = examineNumberedSet(*this, item);
            break;
        case ItemKind::zipArchive:
            findings = examineZipArchive(*this, item);
            break;
        case ItemKind::rawImage:
            findings = examineRawImage(*this, item);
            break;
        case ItemKind::splitImage:
            findings = examineSplitImage(*this, item);
            break;
    }
    findings.bufferDemand = buffer_.demand();
    return findings;
}

// In the scan's order the buffer's current size is the limit; a worker uses kRomBufferSize, the
// least that size can be.
size_t ItemExaminer::gzipLimit() const { return inScanOrder() ? buffer_.size() : kRomBufferSize; }

std::unique_ptr<RomInfo> ItemExaminer::newRecord(const ScanItem& item) const {
    auto game = std::make_unique<RomInfo>();
    game->fileName = item.name;
    game->subfolder = item.folder->subfolder;
    return game;
}

void ItemExaminer::analyse(RomInfo& game) { analyseRomImage(buffer_.data(), game); }

}  // namespace qvr
