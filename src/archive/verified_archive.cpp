#include "archive/verified_archive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

#include "platform/file_system.h"

namespace qvr {

namespace {

// Files of any size pass through a buffer of this size, in both directions.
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

struct EntryCheck {
    uint32_t crc = 0;
    uint64_t size = 0;
};

// A new, empty file beside the target whose name no one else holds. Its name keeps the target's
// whole name in front, so a packer that never packs ".zip" names never packs it either.
// Created exclusively, so it is never an existing file or a link; with the usual permissions.
std::string freshTemporaryBeside(const std::string& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = target + "." + std::to_string(random() % 1000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

// Reads `source` in pieces into the open entry; the CRC-32 and size of what was read.
std::optional<EntryCheck> copyIntoEntry(std::FILE* source, zipFile archive,
                                        std::vector<uint8_t>& buffer, bool& writeFailed) {
    EntryCheck check;
    check.crc = uint32_t(crc32(0, nullptr, 0));
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), source);
        if (n > 0) {
            check.crc = uint32_t(crc32(check.crc, buffer.data(), uInt(n)));
            check.size += n;
            if (zipWriteInFileInZip(archive, buffer.data(), unsigned(n)) != ZIP_OK) {
                writeFailed = true;
                return std::nullopt;
            }
        }
        if (n < buffer.size()) break;
    }
    if (std::ferror(source)) return std::nullopt;
    return check;
}

ArchiveWriteResult addMember(zipFile archive, ArchiveMember& member, EntryCheck& check,
                             std::vector<uint8_t>& buffer) {
    // The stamp is taken before reading: a file changed while it is read counts as changed.
    std::error_code error;
    member.modified = std::filesystem::last_write_time(member.path, error);
    if (error) return ArchiveWriteResult::sourceUnreadable;
    File source(std::fopen(member.path.c_str(), "rb"));
    if (!source) return ArchiveWriteResult::sourceUnreadable;
    const auto declared = platform::fileSize(member.path).value_or(0);

    zip_fileinfo info{};
    info.dosDate =
        platform::toDosDateTime(platform::fileModified(member.path).value_or(std::time_t(0)));
    if (zipOpenNewFileInZip64(archive, member.entryName.c_str(), &info, nullptr, 0, nullptr, 0,
                              nullptr, Z_DEFLATED, 9, declared >= 0xFFFFFFFFu ? 1 : 0) != ZIP_OK)
        return ArchiveWriteResult::writeFailed;
    bool writeFailed = false;
    const auto copied = copyIntoEntry(source.get(), archive, buffer, writeFailed);
    const int closed = zipCloseFileInZip(archive);
    if (writeFailed) return ArchiveWriteResult::writeFailed;
    if (!copied) return ArchiveWriteResult::sourceUnreadable;
    if (closed != ZIP_OK) return ArchiveWriteResult::writeFailed;
    check = *copied;
    member.size = copied->size;
    return ArchiveWriteResult::written;
}

ArchiveWriteResult writeMembers(const std::string& temporary, std::vector<ArchiveMember>& members,
                                std::vector<EntryCheck>& checks) {
    ZipHandle archive(zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE));
    if (!archive) return ArchiveWriteResult::writeFailed;
    std::vector<uint8_t> buffer(kPieceSize);
    checks.resize(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const ArchiveWriteResult added =
            addMember(static_cast<zipFile>(archive.get()), members[i], checks[i], buffer);
        if (added != ArchiveWriteResult::written) return added;
    }
    // Closing writes the central directory: a full disk often shows only here.
    if (zipClose(static_cast<zipFile>(archive.release()), nullptr) != ZIP_OK)
        return ArchiveWriteResult::writeFailed;
    return ArchiveWriteResult::written;
}

// Reads the open entry back in pieces; true when it holds exactly what was packed.
bool entryReadsBack(unzFile archive, const EntryCheck& expected, std::vector<uint8_t>& buffer) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    uint32_t crc = uint32_t(crc32(0, nullptr, 0));
    uint64_t size = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()))) > 0) {
        crc = uint32_t(crc32(crc, buffer.data(), uInt(n)));
        size += uint64_t(n);
    }
    // Closing is where minizip compares the entry with its own CRC-32.
    const bool closed = unzCloseCurrentFile(archive) == UNZ_OK;
    return n == 0 && closed && crc == expected.crc && size == expected.size;
}

bool archiveReadsBack(const std::string& temporary, const std::vector<ArchiveMember>& members,
                      const std::vector<EntryCheck>& checks) {
    UnzipHandle archive(unzOpen64(temporary.c_str()));
    if (!archive) return false;
    const auto file = static_cast<unzFile>(archive.get());
    std::vector<uint8_t> buffer(kPieceSize);
    int at = unzGoToFirstFile(file);
    for (size_t i = 0; i < members.size(); ++i) {
        if (at != UNZ_OK) return false;
        unz_file_info64 info{};
        char name[256] = {};
        if (unzGetCurrentFileInfo64(file, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            members[i].entryName != name || info.crc != checks[i].crc ||
            info.uncompressed_size != checks[i].size || !entryReadsBack(file, checks[i], buffer))
            return false;
        at = unzGoToNextFile(file);
    }
    return at == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace

ArchiveWriteResult writeVerifiedArchive(const std::string& target,
                                        std::vector<ArchiveMember>& members) {
    const std::string temporary = freshTemporaryBeside(target);
    if (temporary.empty()) return ArchiveWriteResult::writeFailed;
    std::vector<EntryCheck> checks;
    ArchiveWriteResult result = writeMembers(temporary, members, checks);
    if (result == ArchiveWriteResult::written && !archiveReadsBack(temporary, members, checks))
        result = ArchiveWriteResult::verifyFailed;
    if (result != ArchiveWriteResult::written) {
        platform::deleteFile(temporary);
        return result;
    }
    // replaceFile flushes the archive to disk before it takes the target's place.
    return platform::replaceFile(temporary, target) ? ArchiveWriteResult::written
                                                    : ArchiveWriteResult::replaceFailed;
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
