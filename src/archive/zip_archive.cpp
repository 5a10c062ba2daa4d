#include "archive/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "archive/zip_io.h"
#include "archive/zip_names.h"

namespace qvr {

namespace {
unzFile unz(void* h) { return static_cast<unzFile>(h); }
zipFile zf(void* h) { return static_cast<zipFile>(h); }

// The pieces in which an entry is handed to a caller that writes it out.
constexpr size_t kPieceSize = size_t(1) << 20;
// readOpenEntry's result when the caller stopped the read: no code of the unzip layer.
constexpr int kStoppedByCaller = 1;

// Reads the open entry's `declaredSize` bytes in chunks of at most `chunkSize`: each into
// `at(bytesSoFar)`, then handed to `took(chunk, length)`, which stops the read by returning false.
// minizip never hands out more than an entry declares, so only the end decides: data that
// ends short (a truncated entry, or one that declares more than it holds) would pass
// unverified, since minizip checks the CRC only once the declared size has been read. It cannot
// match its CRC-32, so it fails as a CRC error does.
template <typename At, typename Took>
int readOpenEntry(unzFile file, uint64_t declaredSize, uint64_t chunkSize, At at, Took took) {
    uint64_t used = 0;
    while (used < declaredSize) {
        uint8_t* chunk = at(used);
        const unsigned length = unsigned(std::min(declaredSize - used, chunkSize));
        const int n = unzReadCurrentFile(file, chunk, length);
        if (n < 0) return n;
        if (n == 0) return UNZ_CRCERROR;
        used += uint64_t(n);
        if (!took(chunk, size_t(n))) return kStoppedByCaller;
    }
    return UNZ_OK;
}

ZipResult resultOf(int code) {
    switch (code) {
        case UNZ_OK:
            return {};
        case UNZ_END_OF_LIST_OF_FILE:
            return {ZipStatus::endOfList, code};
        case UNZ_CRCERROR:
            return {ZipStatus::crcError, code};
        default:
            return {ZipStatus::failed, code};
    }
}

}  // namespace

UnzipArchive::UnzipArchive(const std::string& path) { handle_ = unzOpen64(path.c_str()); }

UnzipArchive::~UnzipArchive() { close(); }

void UnzipArchive::close() {
    if (!handle_) return;
    unzClose(unz(handle_));
    handle_ = nullptr;
}

ZipResult UnzipArchive::goToFirst() {
    return resultOf(handle_ ? unzGoToFirstFile(unz(handle_)) : UNZ_PARAMERROR);
}

ZipResult UnzipArchive::goToNext() {
    return resultOf(handle_ ? unzGoToNextFile(unz(handle_)) : UNZ_PARAMERROR);
}

std::optional<ZipEntryInfo> UnzipArchive::currentInfo() {
    if (!handle_) return std::nullopt;
    unz_file_info64 info{};
    // minizip fills a buffer that is too short without a terminator: the last byte stays zero.
    char name[256] = {};
    const int rc =
        unzGetCurrentFileInfo64(unz(handle_), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) return std::nullopt;
    ZipEntryInfo e;
    e.name = zipEntryName(name, info.flag);
    e.uncompressedSize = info.uncompressed_size;
    e.compressedSize = info.compressed_size;
    e.dosDateTime = uint32_t(info.dosDate);
    e.crc = uint32_t(info.crc);
    return e;
}

ZipResult UnzipArchive::readCurrent(std::vector<uint8_t>& out, uint64_t maxSize) {
    out.clear();
    // Sized by the declaration only within the cap: readCurrentInto judges every other entry.
    const auto info = currentInfo();
    if (info && info->uncompressedSize <= maxSize) out.resize(size_t(info->uncompressedSize));
    const ZipResult result = readCurrentInto(out.data(), out.size(), maxSize);
    if (!result.ok()) out.clear();
    return result;
}

template <typename At, typename Took>
ZipResult UnzipArchive::readEntry(uint64_t maxSize, uint64_t chunkSize, uint64_t capacity, At at,
                                  Took took) {
    if (!handle_) return resultOf(UNZ_PARAMERROR);
    auto info = currentInfo();
    if (!info) return resultOf(UNZ_BADZIPFILE);
    if (info->uncompressedSize > maxSize) return {ZipStatus::entryTooLarge, 0};
    if (info->uncompressedSize > capacity) return resultOf(UNZ_PARAMERROR);
    int rc = unzOpenCurrentFile(unz(handle_));
    if (rc != UNZ_OK) return resultOf(rc);
    rc = readOpenEntry(unz(handle_), info->uncompressedSize, chunkSize, at, took);
    // Closing is where minizip reports a CRC mismatch.
    const int closeRc = unzCloseCurrentFile(unz(handle_));
    if (rc == kStoppedByCaller) return {ZipStatus::failed, 0};
    return resultOf(rc == UNZ_OK ? closeRc : rc);
}

ZipResult UnzipArchive::readCurrentInto(uint8_t* dest, size_t capacity, uint64_t maxSize) {
    return readEntry(
        maxSize, uint64_t(1) << 30, capacity, [dest](uint64_t used) { return dest + used; },
        [](const uint8_t*, size_t) { return true; });
}

ZipResult UnzipArchive::readCurrentInPieces(const std::function<bool(const uint8_t*, size_t)>& take,
                                            uint64_t maxSize) {
    // Not zero-filled: every byte taken has been inflated into it first, and a save archive of
    // many small entries would otherwise clear a whole piece for each.
    const auto piece = std::make_unique_for_overwrite<uint8_t[]>(kPieceSize);
    return readEntry(
        maxSize, kPieceSize, std::numeric_limits<uint64_t>::max(),
        [&piece](uint64_t) { return piece.get(); }, take);
}

ZipWriter::ZipWriter(const std::string& path)
    : file_(std::make_unique<platform::AtomicFile>(path)) {
    if (!file_->isOpen()) {
        result_ = file_->result();
        return;
    }
    zlib_filefunc64_def io = atomicFileIo(*file_);
    handle_ = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!handle_) fail();
}

ZipWriter::~ZipWriter() {
    // Never closed: the archive was abandoned part way, and the target keeps its old file.
    if (!closed_ && handle_) zipClose(zf(handle_), nullptr);
}

// The file's own failure names its cause; minizip's (a deflate error) has none to give.
void ZipWriter::fail() {
    if (!result_.ok()) return;
    result_ = file_->result().ok() ? platform::WriteResult{platform::WriteOutcome::notWritten, EIO}
                                   : file_->result();
}

bool ZipWriter::addEntry(const std::string& name, const void* data, size_t size,
                         uint32_t dosDateTime) {
    if (!handle_) return false;
    zip_fileinfo info{};
    info.dosDate = dosDateTime;
    int rc = openZipEntry(zf(handle_), name, info, Z_DEFLATED, false, size);
    if (rc != ZIP_OK) {
        fail();
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0 && rc == ZIP_OK) {
        unsigned chunk = unsigned(std::min<size_t>(left, 1u << 30));
        rc = zipWriteInFileInZip(zf(handle_), p, chunk);
        p += chunk;
        left -= chunk;
    }
    int closeRc = zipCloseFileInZip(zf(handle_));
    if (rc != ZIP_OK || closeRc != ZIP_OK) {
        fail();
        return false;
    }
    return true;
}

platform::WriteResult ZipWriter::close() {
    if (closed_) return result_;
    closed_ = true;
    if (handle_ && zipClose(zf(handle_), nullptr) != ZIP_OK) fail();
    handle_ = nullptr;
    if (result_.ok()) result_ = file_->commit(platform::Replace::existing);
    file_.reset();  // a temporary file not put in place goes with it
    return result_;
}

}  // namespace qvr
