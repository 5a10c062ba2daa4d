// Raw images: one file per image, or a split set GAME.1, GAME.2 ... joined from the folder.
#include "library/item_examiner.h"
#include "library/scan_file.h"
#include "library/split_image.h"

namespace qvr {

namespace {

ItemFindings rawRecord(ItemExaminer& examiner, const ScanItem& item, size_t imageSize,
                       uint64_t fileSize) {
    auto game = examiner.newRecord(item);
    game->imageSize = uint32_t(imageSize);
    examiner.analyse(*game);
    ItemFindings findings;
    findings.record = std::move(game);
    findings.storedBytes = fileSize;
    findings.uncompressedBytes = fileSize;
    return findings;
}

}  // namespace

// Unreadable files and files that are no regular files are passed over; an image beyond the
// size limit is listed among the errors.
ItemFindings examineRawImage(ItemExaminer& examiner, const ScanItem& item) {
    auto file = ScanFile::open(item.path());
    if (!file) return {};
    if (file->size() > kMaxImageSize) return ItemFindings::refused();
    const size_t length = size_t(file->size());
    RomBuffer& buffer = examiner.buffer();
    auto read = file->read(buffer.beginWrite(length), length);
    buffer.finishImage(read.value_or(0));
    if (!read) return {};
    // A file that shrank while it was read is taken as far as it went.
    return rawRecord(examiner, item, *read, *read);
}

// A set whose first part cannot be opened is passed over like an unreadable file; a set that
// cannot be joined (beyond the limits, or a part failing as it is read) is listed among the
// errors. The totals count the first part's size.
ItemFindings examineSplitImage(ItemExaminer& examiner, const ScanItem& item) {
    JoinedImage joined = joinSplitImage(item.folder->path, item.name, examiner.buffer(), false);
    switch (joined.status) {
        case JoinStatus::joined:
            return rawRecord(examiner, item, joined.imageSize, joined.firstPartSize);
        case JoinStatus::firstPartMissing:
            return {};
        case JoinStatus::tooLarge:
        case JoinStatus::unreadable:
            return ItemFindings::refused();
    }
    return {};
}

}  // namespace qvr
