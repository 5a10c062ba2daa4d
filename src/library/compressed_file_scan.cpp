// Gzip-compressed images: one image per file (GAME.SMZ), or numbered sets (GAME.1Z, GAME.2Z ...)
// whose parts are decompressed into the work folder and joined like a split image.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "library/item_examiner.h"
#include "library/scan_file.h"
#include "library/scan_names.h"
#include "library/split_image.h"
#include "library/work_folder.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

// Compressed data is read from the file in blocks of this size.
constexpr size_t kGzipBufferSize = 64 * 1024;
// Reads go in steps of this size, whatever the limit: a read with a larger limit makes the
// same calls up to the smaller one's end (kRomBufferSize is a whole number of steps).
constexpr size_t kReadStep = 256 * 1024;
static_assert(kRomBufferSize % kReadStep == 0);

// A gzip file read as zlib's gzread reads one: members one after the other, anything after the
// last member that is not another member ignored, and a file that does not start as gzip data
// taken as it stands. Inflated here over our own file object, so that no descriptor has to be
// handed to zlib.
class GzipFile {
public:
    explicit GzipFile(const std::string& path) : file_(ScanFile::open(path)) {
        if (file_) ready_ = inflateInit2(&stream_, 15 + 16) == Z_OK;
    }
    ~GzipFile() {
        if (ready_) inflateEnd(&stream_);
    }
    GzipFile(const GzipFile&) = delete;
    GzipFile& operator=(const GzipFile&) = delete;

    bool isOpen() const { return ready_; }
    uint64_t size() const { return file_->size(); }

    // Decompresses at most `limit` bytes into the buffer. Data that fails to decompress, or
    // ends before its stream does, yields nullopt: a damaged file is no image.
    std::optional<size_t> readInto(RomBuffer& buffer, size_t limit) {
        size_t got = 0;
        // In steps, so that the buffer learns how far the data reached: only that much is
        // cleared for the next image, not the whole buffer.
        while (got < limit) {
            const size_t step = std::min(kReadStep, limit - got);
            const auto n = read(buffer.beginWrite(got + step) + got, step);
            if (!n) {
                buffer.finishImage(0);
                return std::nullopt;
            }
            got += *n;
            if (*n < step) break;
        }
        buffer.finishImage(got);
        return got;
    }

private:
    enum class Mode { look, gzip, copy, ended };

    // At least `wanted` bytes of input at hand, unless the file ends first; false on a read
    // error.
    bool haveInput(size_t wanted) {
        while (stream_.avail_in < wanted && !atEnd_) {
            if (stream_.avail_in > 0)
                std::memmove(input_.data(), stream_.next_in, stream_.avail_in);
            stream_.next_in = input_.data();
            const auto n =
                file_->read(input_.data() + stream_.avail_in, input_.size() - stream_.avail_in);
            if (!n) return false;
            if (*n == 0) atEnd_ = true;
            stream_.avail_in += uInt(*n);
        }
        return true;
    }

    std::optional<size_t> read(uint8_t* dest, size_t length) {
        size_t done = 0;
        while (done < length && mode_ != Mode::ended) {
            if (!haveInput(mode_ == Mode::look ? 2 : 1)) return std::nullopt;
            if (mode_ == Mode::look) {
                if (stream_.avail_in >= 2 && stream_.next_in[0] == 0x1f &&
                    stream_.next_in[1] == 0x8b) {
                    inflateReset(&stream_);
                    mode_ = Mode::gzip;
                } else {
                    mode_ = sawMember_ ? Mode::ended : Mode::copy;
                }
                continue;
            }
            if (stream_.avail_in == 0) {
                if (mode_ == Mode::gzip) return std::nullopt;  // cut off inside a member
                mode_ = Mode::ended;
                break;
            }
            const size_t room = std::min<size_t>(length - done, UINT_MAX);
            if (mode_ == Mode::copy) {
                const size_t n = std::min<size_t>(room, stream_.avail_in);
                std::memcpy(dest + done, stream_.next_in, n);
                stream_.next_in += n;
                stream_.avail_in -= uInt(n);
                done += n;
                continue;
            }
            stream_.next_out = dest + done;
            stream_.avail_out = uInt(room);
            const int status = inflate(&stream_, Z_NO_FLUSH);
            done += room - stream_.avail_out;
            if (status == Z_STREAM_END) {
                sawMember_ = true;
                mode_ = Mode::look;
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                return std::nullopt;
            }
        }
        return done;
    }

    std::optional<ScanFile> file_;
    z_stream stream_{};
    bool ready_ = false;
    std::array<Bytef, kGzipBufferSize> input_{};
    Mode mode_ = Mode::look;
    bool sawMember_ = false;
    bool atEnd_ = false;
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
