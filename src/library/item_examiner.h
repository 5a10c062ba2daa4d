#pragma once
// Examines the files of a scan, one at a time, with a working buffer of its own: reads each
// image whole into the buffer, analyses it in place and returns what it found. The examiner on
// the scan's own thread works in the scan's order: it has the work folder, and its buffer has
// exactly the size a one-thread scan's buffer has at that file. An examiner of a worker
// thread has neither, and hands back the files that need them.
#include <cstdint>
#include <memory>

#include "library/item_findings.h"
#include "library/rom_buffer.h"
#include "library/scan_item.h"

namespace qvr {

class WorkFolder;

// Bytes on disk as the 32-bit storedSize field holds them (larger files keep the maximum).
inline uint32_t storedSizeField(uint64_t bytes) {
    return bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
}

class ItemExaminer {
public:
    // With the work folder for the examiner in the scan's order, without for a worker's.
    explicit ItemExaminer(const WorkFolder* work = nullptr);

    ItemFindings examine(const ScanItem& item);
    // In the scan's order: the buffer takes the size a one-thread scan's buffer has reached.
    void matchBufferSize(size_t size) { buffer_.reserve(size); }

    // For the examinations of each kind:
    bool inScanOrder() const { return work_ != nullptr; }
    const WorkFolder& work() const { return *work_; }
    RomBuffer& buffer() { return buffer_; }
    // At most this many bytes are decompressed from a gzip file: the buffer's size, which
    // never grows for them. Away from the scan's order that size is not known yet, only that
    // it is at least kRomBufferSize: a read that fills those needs the scan's order.
    size_t gzipLimit() const;
    // A new record for the item's file, with its file name and subfolder.
    std::unique_ptr<RomInfo> newRecord(const ScanItem& item) const;
    // Analyses the image in the buffer into `game` (its name, sizes and flags set).
    void analyse(RomInfo& game);

private:
    RomBuffer buffer_;
    const WorkFolder* work_;
};

// The examination of each kind of file.
ItemFindings examineCompressedImage(ItemExaminer& examiner, const ScanItem& item);
ItemFindings examineNumberedSet(ItemExaminer& examiner, const ScanItem& item);
ItemFindings examineZipArchive(ItemExaminer& examiner, const ScanItem& item);
ItemFindings examineRawImage(ItemExaminer& examiner, const ScanItem& item);
ItemFindings examineSplitImage(ItemExaminer& examiner, const ScanItem& item);

}  // namespace qvr
