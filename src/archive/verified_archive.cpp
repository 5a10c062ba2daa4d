#include "archive/verified_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "archive/zip_io.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// Files of any size pass through buffers of this size, in both directions.
constexpr size_t kPieceSize = size_t(1) << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ZipCloser {
    void operator()(void* handle) const { zipClose(static_cast<zipFile>(handle), nullptr); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct UnzipCloser {
    void operator()(void* handle) const { unzClose(static_cast<unzFile>(handle)); }
};
using UnzipHandle = std::unique_ptr<void, UnzipCloser>;

zipFile zf(const ZipHandle& handle) { return static_cast<zipFile>(handle.get()); }
unzFile unz(const UnzipHandle& handle) { return static_cast<unzFile>(handle.get()); }

// What a member holds: its CRC-32 and size as read from its source.
using Content = std::pair<uint32_t, uint64_t>;

// The deflated entries of the archive being replaced, by content. A member whose file is
// unchanged since it was unpacked (most of a game's save files after a run) takes its entry's
// compressed bytes as they are instead of being deflated again; the read-back below still
// compares it with its source byte for byte.
class PreviousEntries {
public:
    explicit PreviousEntries(const std::string& archivePath)
        : archive_(unzOpen64(archivePath.c_str())) {
        if (!archive_) return;
        for (int at = unzGoToFirstFile(unz(archive_)); at == UNZ_OK;
             at = unzGoToNextFile(unz(archive_))) {
            unz_file_info64 info{};
            unz64_file_pos position{};
            if (unzGetCurrentFileInfo64(unz(archive_), &info, nullptr, 0, nullptr, 0, nullptr, 0) ==
                    UNZ_OK &&
                info.compression_method == Z_DEFLATED && !(info.flag & 1) &&
                unzGetFilePos64(unz(archive_), &position) == UNZ_OK)
                entries_.emplace(Content{uint32_t(info.crc), info.uncompressed_size}, position);
        }
    }

    bool empty() const { return entries_.empty(); }

    // Copies the compressed entry of `content` into the open archive as `name`; false when
    // there is none (nothing was written then) or on any error.
    bool copyInto(zipFile archive, const std::string& name, const zip_fileinfo& info,
                  const Content& content, std::vector<uint8_t>& buffer, bool& writeFailed) {
        const auto found = entries_.find(content);
        if (found == entries_.end()) return false;
        unz64_file_pos position = found->second;
        int method = 0, level = 0;
        if (unzGoToFilePos64(unz(archive_), &position) != UNZ_OK ||
            unzOpenCurrentFile2(unz(archive_), &method, &level, 1) != UNZ_OK)
            return false;
        bool copied = openZipEntry(archive, name, info, method, true, content.second) == ZIP_OK;
        if (!copied) writeFailed = true;
        int n = 0;
        while (copied &&
               (n = unzReadCurrentFile(unz(archive_), buffer.data(), unsigned(buffer.size()))) > 0)
            if (zipWriteInFileInZip(archive, buffer.data(), unsigned(n)) != ZIP_OK)
                copied = false, writeFailed = true;
        unzCloseCurrentFile(unz(archive_));
        if (copied &&
            (n < 0 || zipCloseFileInZipRaw64(archive, content.second, content.first) != ZIP_OK))
            copied = false, writeFailed = true;
        return copied;
    }

private:
    UnzipHandle archive_;
    std::map<Content, unz64_file_pos> entries_;
};

std::optional<Content> contentOf(std::FILE* source, std::vector<uint8_t>& buffer) {
    Content content{uint32_t(crc32(0, nullptr, 0)), 0};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), source)) > 0) {
        content.first = uint32_t(crc32(content.first, buffer.data(), uInt(n)));
        content.second += n;
    }
    if (std::ferror(source)) return std::nullopt;
    return content;
}

// Deflates `source` into a new entry, counting the member's size as it is read.
ArchiveWriteResult deflateInto(zipFile archive, ArchiveMember& member, const zip_fileinfo& info,
                               std::FILE* source, std::vector<uint8_t>& buffer) {
    if (openZipEntry(archive, member.entryName, info, Z_DEFLATED, false,
                     platform::fileSize(member.path).value_or(0)) != ZIP_OK)
        return ArchiveWriteResult::writeFailed;
    std::rewind(source);
    member.size = 0;
    size_t n = 0;
    bool written = true;
    while (written && (n = std::fread(buffer.data(), 1, buffer.size(), source)) > 0) {
        written = zipWriteInFileInZip(archive, buffer.data(), unsigned(n)) == ZIP_OK;
        member.size += n;
    }
    const bool read = !std::ferror(source);
    if (zipCloseFileInZip(archive) != ZIP_OK || !written) return ArchiveWriteResult::writeFailed;
    return read ? ArchiveWriteResult::written : ArchiveWriteResult::sourceUnreadable;
}

ArchiveWriteResult addMember(zipFile archive, PreviousEntries& previous, ArchiveMember& member,
                             std::vector<uint8_t>& buffer) {
    // The stamp is taken before reading: a file changed while it is read counts as changed.
    std::error_code error;
    member.modified = std::filesystem::last_write_time(member.path, error);
    if (error) return ArchiveWriteResult::sourceUnreadable;
    File source(std::fopen(member.path.c_str(), "rb"));
    if (!source) return ArchiveWriteResult::sourceUnreadable;
    zip_fileinfo info{};
    info.dosDate =
        platform::toDosDateTime(platform::fileModified(member.path).value_or(std::time_t(0)));
    // With no old entry to take over (a new archive) the file is read only once.
    if (previous.empty()) return deflateInto(archive, member, info, source.get(), buffer);

    const auto content = contentOf(source.get(), buffer);
    if (!content) return ArchiveWriteResult::sourceUnreadable;
    member.size = content->second;
    bool writeFailed = false;
    if (previous.copyInto(archive, member.entryName, info, *content, buffer, writeFailed))
        return ArchiveWriteResult::written;
    if (writeFailed) return ArchiveWriteResult::writeFailed;
    return deflateInto(archive, member, info, source.get(), buffer);
}

ArchiveWriteResult writeMembers(platform::AtomicFile& file, const std::string& target,
                                std::vector<ArchiveMember>& members) {
    zlib_filefunc64_def io = atomicFileIo(file);
    ZipHandle archive(
        zipOpen2_64(file.temporaryPath().c_str(), APPEND_STATUS_CREATE, nullptr, &io));
    if (!archive) return ArchiveWriteResult::writeFailed;
    PreviousEntries previous(target);
    std::vector<uint8_t> buffer(kPieceSize);
    for (ArchiveMember& member : members) {
        const ArchiveWriteResult added = addMember(zf(archive), previous, member, buffer);
        if (added != ArchiveWriteResult::written) return added;
        // The archive is no more readable than the most private of its files.
        file.limitPermissionsTo(member.path);
    }
    // Closing writes the central directory: a full disk often shows only here.
    if (zipClose(static_cast<zipFile>(archive.release()), nullptr) != ZIP_OK)
        return ArchiveWriteResult::writeFailed;
    return ArchiveWriteResult::written;
}

// Reads the open entry back in pieces beside its source; true when both hold the same bytes.
bool entryEqualsSource(unzFile archive, const ArchiveMember& member, std::vector<uint8_t>& entry,
                       std::vector<uint8_t>& file) {
    File source(std::fopen(member.path.c_str(), "rb"));
    if (!source || unzOpenCurrentFile(archive) != UNZ_OK) return false;
    bool same = true;
    uint64_t size = 0;
    int n = 0;
    while (same && (n = unzReadCurrentFile(archive, entry.data(), unsigned(entry.size()))) > 0) {
        size += uint64_t(n);
        same = std::fread(file.data(), 1, size_t(n), source.get()) == size_t(n) &&
               std::memcmp(entry.data(), file.data(), size_t(n)) == 0;
    }
    // Closing is where minizip compares the entry with its own CRC-32.
    const bool closed = unzCloseCurrentFile(archive) == UNZ_OK;
    return same && n == 0 && closed && size == member.size &&
           std::fread(file.data(), 1, 1, source.get()) == 0;
}

bool archiveReadsBack(const std::string& temporary, const std::vector<ArchiveMember>& members) {
    UnzipHandle archive(unzOpen64(temporary.c_str()));
    if (!archive) return false;
    std::vector<uint8_t> entry(kPieceSize), file(kPieceSize);
    int at = unzGoToFirstFile(unz(archive));
    for (const ArchiveMember& member : members) {
        if (at != UNZ_OK) return false;
        unz_file_info64 info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo64(unz(archive), &info, name, sizeof name - 1, nullptr, 0, nullptr,
                                    0) != UNZ_OK ||
            member.entryName != name || info.uncompressed_size != member.size ||
            !entryEqualsSource(unz(archive), member, entry, file))
            return false;
        at = unzGoToNextFile(unz(archive));
    }
    return at == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace

ArchiveWriteResult writeVerifiedArchive(const std::string& target,
                                        std::vector<ArchiveMember>& members,
                                        platform::Replace replace, int* error) {
    // The atomic writer's own temporary file, locked while it lives: a killed run leaves one
    // that the next start-up recognises as stale, and a live one is never taken for a leftover.
    // Its name begins with a dot, so a packer of base + ".*" never packs it.
    platform::AtomicFile archive(target);
    const auto failed = [&](ArchiveWriteResult result, int cause) {
        if (error) *error = cause;
        return result;
    };
    if (!archive.isOpen()) return failed(ArchiveWriteResult::writeFailed, archive.result().error);
    ArchiveWriteResult result = writeMembers(archive, target, members);
    if (result == ArchiveWriteResult::writeFailed)
        return failed(result, archive.result().ok() ? 0 : archive.result().error);
    if (result == ArchiveWriteResult::written &&
        !archiveReadsBack(archive.temporaryPath(), members))
        result = ArchiveWriteResult::verifyFailed;
    if (result != ArchiveWriteResult::written) return failed(result, 0);
    // Flushed, renamed and its folder flushed: the archive is on the disk under its own name
    // before any source may be deleted.
    const platform::WriteResult placed = archive.commit(replace);
    if (!placed.ok()) return failed(ArchiveWriteResult::replaceFailed, placed.error);
    if (archive.folderFlushError() != 0)
        return failed(ArchiveWriteResult::notFlushed, archive.folderFlushError());
    return failed(ArchiveWriteResult::written, 0);
}

bool archiveHoldsSources(const std::string& archivePath, std::vector<ArchiveMember>& members) {
    UnzipHandle archive(unzOpen64(archivePath.c_str()));
    if (!archive) return false;
    std::vector<uint8_t> entry(kPieceSize), file(kPieceSize);
    constexpr int kWithoutRegardToCase = 2;
    for (ArchiveMember& member : members) {
        std::error_code error;
        member.modified = std::filesystem::last_write_time(member.path, error);
        const auto size = platform::fileSize(member.path);
        if (error || !size) return false;
        member.size = *size;
        if (unzLocateFile(unz(archive), member.entryName.c_str(), kWithoutRegardToCase) != UNZ_OK ||
            !entryEqualsSource(unz(archive), member, entry, file))
            return false;
    }
    return true;
}

int deletePackedSources(const std::vector<ArchiveMember>& members) {
    int deleted = 0;
    for (const ArchiveMember& member : members) {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(member.path, error);
        if (error || modified != member.modified ||
            platform::fileSize(member.path) != std::optional<uint64_t>(member.size))
            continue;
        platform::setNormalAttributes(member.path);
        if (platform::deleteFile(member.path)) ++deleted;
    }
    return deleted;
}

}  // namespace qvr
