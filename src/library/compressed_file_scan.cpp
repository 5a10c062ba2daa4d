// Gzip-compressed images: one image per file (GAME.SMZ), or numbered sets (GAME.1Z, GAME.2Z ...)
// whose parts are decompressed into the work folder and joined like a split image.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

#include "library/item_examiner.h"
#include "library/scan_file.h"
#include "library/scan_names.h"
#include "library/split_image.h"
#include "library/work_folder.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

// zlib inflates straight into the caller's memory when a read asks for at least twice its
// buffer; smaller reads go through its own output buffer and are copied.
constexpr unsigned kGzipBufferSize = 64 * 1024;
// Reads go in steps of this size, whatever the limit: a read with a larger limit makes the
// same calls up to the smaller one's end (kRomBufferSize is a whole number of steps).
constexpr size_t kReadStep = 256 * 1024;
static_assert(kRomBufferSize % kReadStep == 0);

class GzipFile {
public:
    explicit GzipFile(const std::string& path) {
        auto file = ScanFile::open(path);
        if (!file) return;
        size_ = file->size();
        int fd = file->release();
        handle_ = gzdopen(fd, "rb");
        if (!handle_) {
            ::close(fd);
            return;
        }
        gzbuffer(handle_, kGzipBufferSize);
    }
    ~GzipFile() {
        if (handle_) gzclose(handle_);
    }
    GzipFile(const GzipFile&) = delete;
    GzipFile& operator=(const GzipFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    uint64_t size() const { return size_; }

    // Decompresses at most `limit` bytes into the buffer. Data that fails to decompress, or
    // ends before its stream does, yields nullopt: a damaged file is no image.
    std::optional<size_t> readInto(RomBuffer& buffer, size_t limit) {
        size_t got = 0;
        // In steps, so that the buffer learns how far the data reached: only that much is
        // cleared for the next image, not the whole buffer.
        while (got < limit) {
            const size_t step = std::min(kReadStep, limit - got);
            const int n = gzread(handle_, buffer.beginWrite(got + step) + got, unsigned(step));
            if (n > 0) got += size_t(n);
            if (n < int(step)) break;
        }
        int error = Z_OK;
        gzerror(handle_, &error);
        if (error != Z_OK) {
            buffer.finishImage(0);
            return std::nullopt;
        }
        buffer.finishImage(got);
        return got;
    }

private:
    gzFile handle_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace

ItemFindings examineCompressedImage(ItemExaminer& examiner, const ScanItem& item) {
    ItemFindings findings;
    GzipFile file(item.path());
    if (!file.isOpen()) return findings;
    const size_t limit = examiner.gzipLimit();
    auto bytes = file.readInto(examiner.buffer(), limit);
    // Cut at the limit: whether a one-thread scan's buffer would have taken more is known only
    // in the scan's order.
    if (bytes && *bytes == limit && !examiner.inScanOrder()) return ItemFindings::leftToScanOrder();
    if (!bytes) return findings;
    auto game = examiner.newRecord(item);
    game->memberName = restoredImageName(item.name);
    game->imageSize = uint32_t(*bytes);
    game->storedSize = storedSizeField(file.size());
    game->isCompressed = 1;
    examiner.analyse(*game);
    findings.record = std::move(game);
    findings.storedBytes = file.size();
    findings.uncompressedBytes = *bytes;
    return findings;
}

// Part n of the set is written to the work folder as GAME.n; the next file of the set is
// GAME.<n+1>z in the same folder, and the set ends where that does not open. A damaged part
// makes no image, as a damaged single file makes none; a set beyond the limits is listed.
ItemFindings examineNumberedSet(ItemExaminer& examiner, const ScanItem& item) {
    if (!examiner.inScanOrder()) return ItemFindings::leftToScanOrder();
    const WorkFolder& work = examiner.work();
    RomBuffer& buffer = examiner.buffer();
    uint64_t storedSize = 0;
    uint64_t decompressedBytes = 0;
    std::string partPath = item.path();
    for (int n = 1;; ++n) {
        GzipFile file(partPath);
        if (!file.isOpen()) {
            if (n == 1) return {};
            break;
        }
        if (n > kMaxSplitParts) {
            work.clear();
            return ItemFindings::refused();
        }
        auto bytes = file.readInto(buffer, examiner.gzipLimit());
        if (!bytes) {
            work.clear();
            return {};
        }
        if (decompressedBytes + *bytes > kMaxImageSize ||
            !work.write(splitPartName(item.name, n), buffer.data(), *bytes)) {
            work.clear();
            return ItemFindings::refused();
        }
        storedSize += file.size();
        decompressedBytes += *bytes;
        auto next = platform::resolveName(item.folder->path, splitPartName(item.name, n + 1) + "z");
        if (!next) break;
        partPath = *next;
    }
    JoinedImage joined = joinSplitImage(work.path(), splitPartName(item.name, 1), buffer, true);
    work.clear();
    if (joined.status != JoinStatus::joined) return ItemFindings::refused();
    ItemFindings findings;
    auto game = examiner.newRecord(item);
    game->memberName = splitPartName(item.name, 1);
    game->imageSize = uint32_t(joined.imageSize);
    game->storedSize = storedSizeField(storedSize);
    game->isCompressed = 1;
    examiner.analyse(*game);
    findings.record = std::move(game);
    findings.storedBytes = storedSize;
    findings.uncompressedBytes = decompressedBytes;
    return findings;
}

}  // namespace qvr
