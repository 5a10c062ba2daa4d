// Gzip-compressed images: one image per file (GAME.SMZ), or numbered sets (GAME.1Z, GAME.2Z ...)
// whose parts are decompressed into the work folder and joined like a split image.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

#include "library/folder_passes.h"
#include "library/scan_file.h"
#include "library/scan_names.h"
#include "library/split_image.h"

namespace qvr {

namespace {

// zlib inflates straight into the caller's memory when a read asks for at least twice its
// buffer; smaller reads go through its own output buffer and are copied.
constexpr unsigned kGzipBufferSize = 64 * 1024;
constexpr size_t kReadStep = 256 * 1024;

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

    // Decompresses at most the buffer's length into the buffer. Data that fails to
    // decompress, or ends before its stream does, yields nullopt: a damaged file is no image.
    std::optional<size_t> readInto(RomBuffer& buffer) {
        const size_t capacity = buffer.size();
        size_t got = 0;
        // In steps, so that the buffer learns how far the data reached: only that much is
        // cleared for the next image, not the whole buffer.
        while (got < capacity) {
            const size_t step = std::min(kReadStep, capacity - got);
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

void scanSingleImage(ScanContext& context, const std::string& name) {
    GzipFile file(context.pathOf(name));
    if (!file.isOpen()) return;
    auto bytes = file.readInto(context.buffer());
    if (!bytes) return;
    auto game = context.newRecord(name);
    game->memberName = restoredImageName(name);
    game->imageSize = uint32_t(*bytes);
    game->storedSize = storedSizeField(file.size());
    game->isCompressed = 1;
    context.addRecord(std::move(game), context.pathOf(name), file.size(), *bytes);
}

// Part n of the set is written to the work folder as GAME.n; the next file of the set is
// GAME.<n+1>z in the same folder, and the set ends where that does not open. A damaged part,
// or a set beyond the limits, is no image.
void scanNumberedSet(ScanContext& context, const std::string& name) {
    const WorkFolder& work = context.work();
    RomBuffer& buffer = context.buffer();
    uint64_t storedSize = 0;
    uint64_t decompressedBytes = 0;
    std::string partPath = context.pathOf(name);
    for (int n = 1;; ++n) {
        GzipFile file(partPath);
        if (!file.isOpen()) {
            if (n == 1) return;
            break;
        }
        auto bytes = file.readInto(buffer);
        if (!bytes || n > kMaxSplitParts || decompressedBytes + *bytes > kMaxImageSize ||
            !work.write(splitPartName(name, n), buffer.data(), *bytes)) {
            work.clear();
            return;
        }
        storedSize += file.size();
        decompressedBytes += *bytes;
        auto next = platform::resolveName(context.folder().path, splitPartName(name, n + 1) + "z");
        if (!next) break;
        partPath = *next;
    }
    JoinedImage joined = joinSplitImage(work.path(), splitPartName(name, 1), buffer, true);
    work.clear();
    if (joined.status != JoinStatus::joined) return;
    auto game = context.newRecord(name);
    game->memberName = splitPartName(name, 1);
    game->imageSize = uint32_t(joined.imageSize);
    game->storedSize = storedSizeField(storedSize);
    game->isCompressed = 1;
    context.addRecord(std::move(game), context.pathOf(name), storedSize, decompressedBytes);
}

}  // namespace

void scanCompressedFiles(ScanContext& context, const FolderListing& listing) {
    for (const auto& entry : listing) {
        if (entry.isFolder || !platform::wildcardMatch("*.*z", entry.name)) continue;
        switch (compressedFileKind(entry.name)) {
            case CompressedKind::singleImage:
                scanSingleImage(context, entry.name);
                break;
            case CompressedKind::numberedSet:
                scanNumberedSet(context, entry.name);
                break;
            case CompressedKind::none:
                continue;
        }
        context.fileExamined();
    }
}

}  // namespace qvr
