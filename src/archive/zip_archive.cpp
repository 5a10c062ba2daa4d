#include "archive/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>

#include "platform/file_system.h"

namespace qvr {

namespace {
unzFile unz(void* h) { return static_cast<unzFile>(h); }
zipFile zf(void* h) { return static_cast<zipFile>(h); }

// Reads the open entry into `dest`, which has room for the `declaredSize` bytes it declares.
// minizip never hands out more than an entry declares, so only the end decides: data that
// ends short (a truncated entry, or one that declares more than it holds) would pass
// unverified, since minizip checks the CRC only once the declared size has been read. It cannot
// match its CRC-32, so it fails as a CRC error does.
int readOpenEntry(unzFile file, uint8_t* dest, uint64_t declaredSize) {
    uint64_t used = 0;
    while (used < declaredSize) {
        const unsigned chunk = unsigned(std::min<uint64_t>(declaredSize - used, 1u << 30));
        const int n = unzReadCurrentFile(file, dest + used, chunk);
        if (n < 0) return n;
        if (n == 0) return kUnzCrcError;
        used += uint64_t(n);
    }
    return UNZ_OK;
}
}  // namespace

UnzipArchive::UnzipArchive(const std::string& path) { handle_ = unzOpen64(path.c_str()); }

UnzipArchive::~UnzipArchive() { close(); }

int UnzipArchive::close() {
    if (!handle_) return UNZ_OK;
    int rc = unzClose(unz(handle_));
    handle_ = nullptr;
    return rc;
}

int UnzipArchive::goToFirst() { return handle_ ? unzGoToFirstFile(unz(handle_)) : UNZ_PARAMERROR; }

int UnzipArchive::goToNext() { return handle_ ? unzGoToNextFile(unz(handle_)) : UNZ_PARAMERROR; }

std::optional<ZipEntryInfo> UnzipArchive::currentInfo() {
    if (!handle_) return std::nullopt;
    unz_file_info64 info{};
    // minizip fills a buffer that is too short without a terminator: the last byte stays zero.
    char name[256] = {};
    const int rc =
        unzGetCurrentFileInfo64(unz(handle_), &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) return std::nullopt;
    ZipEntryInfo e;
    e.name = name;
    e.uncompressedSize = info.uncompressed_size;
    e.compressedSize = info.compressed_size;
    e.dosDateTime = uint32_t(info.dosDate);
    e.crc = uint32_t(info.crc);
    return e;
}

int UnzipArchive::readCurrent(std::vector<uint8_t>& out, uint64_t maxSize) {
    out.clear();
    // Sized by the declaration only within the cap: readCurrentInto judges every other entry.
    const auto info = currentInfo();
    if (info && info->uncompressedSize <= maxSize) out.resize(size_t(info->uncompressedSize));
    const int rc = readCurrentInto(out.data(), out.size(), maxSize);
    if (rc != UNZ_OK) out.clear();
    return rc;
}

int UnzipArchive::readCurrentInto(uint8_t* dest, size_t capacity, uint64_t maxSize) {
    if (!handle_) return UNZ_PARAMERROR;
    auto info = currentInfo();
    if (!info) return UNZ_BADZIPFILE;
    if (info->uncompressedSize > maxSize) return kEntryTooLarge;
    if (info->uncompressedSize > capacity) return UNZ_PARAMERROR;
    int rc = unzOpenCurrentFile(unz(handle_));
    if (rc != UNZ_OK) return rc;
    rc = readOpenEntry(unz(handle_), dest, info->uncompressedSize);
    // Closing is where minizip reports a CRC mismatch.
    const int closeRc = unzCloseCurrentFile(unz(handle_));
    return rc == UNZ_OK ? closeRc : rc;
}

ZipWriter::ZipWriter(const std::string& path) : path_(path), temporary_(path + ".qvrtmp") {
    handle_ = zipOpen64(temporary_.c_str(), APPEND_STATUS_CREATE);
    if (!handle_) failed_ = true;
}

ZipWriter::~ZipWriter() {
    if (closed_) return;
    // Never closed: the archive was abandoned part way, and the target keeps its old file.
    if (handle_) zipClose(zf(handle_), nullptr);
    platform::deleteFile(temporary_);
}

bool ZipWriter::addEntry(const std::string& name, const void* data, size_t size,
                         uint32_t dosDateTime) {
    if (!handle_) return false;
    zip_fileinfo info{};
    info.dosDate = dosDateTime;
    int rc = zipOpenNewFileInZip64(zf(handle_), name.c_str(), &info, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, 9, size >= 0xFFFFFFFFu ? 1 : 0);
    if (rc != ZIP_OK) {
        failed_ = true;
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
        failed_ = true;
        return false;
    }
    return true;
}

bool ZipWriter::close() {
    if (closed_) return !failed_;
    closed_ = true;
    if (handle_ && zipClose(zf(handle_), nullptr) != ZIP_OK) failed_ = true;
    handle_ = nullptr;
    if (failed_) {
        platform::deleteFile(temporary_);
        return false;
    }
    if (!platform::replaceFile(temporary_, path_)) failed_ = true;
    return !failed_;
}

}  // namespace qvr
