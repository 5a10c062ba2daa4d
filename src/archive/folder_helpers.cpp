#include "archive/folder_helpers.h"

#include <cerrno>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"
#include "platform/name_case.h"

namespace qvr {

namespace {

// A write the folder refuses, as opposed to a name the file system refuses: the archive may be
// whole, and going on would only leave part of it unpacked.
bool folderRefusedWrite(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EACCES:
        case EPERM:
        case EROFS:
        case EIO:
        case EMFILE:
        case ENFILE:
            return true;
        default:
            return false;
    }
}

enum class EntryWrite { written, kept, damaged, nameRefused, writeFailed };

// The folder's entries by their names without regard to case (the first listed of names that
// differ only in case), listed once for the whole archive rather than once per entry, and kept
// up to date with the files the extraction creates.
class FolderNames {
public:
    explicit FolderNames(const std::string& folder) : folder_(folder) {
        for (const auto& entry : platform::findFiles(folder, "*"))
            names_.emplace(platform::foldedName(entry.name), entry.name);
    }
    std::optional<std::string> find(const std::string& name) const {
        const auto found = names_.find(platform::foldedName(name));
        if (found == names_.end()) return std::nullopt;
        return platform::joinPath(folder_, found->second);
    }
    void created(const std::string& name) { names_.emplace(platform::foldedName(name), name); }

private:
    std::string folder_;
    std::unordered_map<std::u32string, std::string> names_;
};

// Streams the current entry into a file of `name` in the folder. A file of the same name in
// another case is the one replaced, so the folder never holds two copies that differ only in
// case; it stays when asked and newer. The file takes its name only once the entry verified.
EntryWrite writeEntry(UnzipArchive& archive, const ZipEntryInfo& info, const std::string& name,
                      const std::string& archivePath, const std::string& targetFolder,
                      uint64_t maxEntrySize, ExistingFile existing, FolderNames& names,
                      ExtractReport& report) {
    const auto found = names.find(name);
    if (found && existing == ExistingFile::keepNewer) {
        const auto modified = platform::fileModified(*found);
        if (modified && platform::toDosDateTime(*modified) > info.dosDateTime)
            return EntryWrite::kept;
    }
    const std::string path = found.value_or(platform::joinPath(targetFolder, name));
    const auto refused = [&](int error) {
        if (!folderRefusedWrite(error)) return EntryWrite::nameRefused;
        report.writeError = error;
        report.failedEntry = info.name;
        return EntryWrite::writeFailed;
    };
    platform::AtomicFile file(path);
    if (!file.isOpen()) return refused(file.result().error);
    file.limitPermissionsTo(archivePath);
    const ZipResult read = archive.readCurrentInPieces(
        [&file](const uint8_t* data, size_t size) { return file.write(data, size); }, maxEntrySize);
    if (!file.result().ok()) return refused(file.result().error);
    if (!read.ok()) return EntryWrite::damaged;
    // The archive keeps the entry: its copy need not wait for the disk (and, carrying the
    // entry's own time, never counts as newer than it should a crash lose it).
    const platform::WriteResult placed =
        file.commit(platform::Replace::existing, platform::Durability::cached);
    if (!placed.ok()) return refused(placed.error);
    platform::setFileModified(path, platform::fromDosDateTime(info.dosDateTime));
    if (!found) {
        report.created.push_back(path);
        names.created(name);
    }
    return EntryWrite::written;
}

}  // namespace

std::string safeEntryName(const std::string& entryName) {
    std::string name = entryName.substr(entryName.find_last_of("/\\") + 1);
    const bool hasDrive =
        name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (hasDrive) name.erase(0, 2);
    return name.find_first_not_of('.') == std::string::npos ? std::string() : name;
}

void emptyFolder(const std::string& folder, bool removeFolder) {
    // A read-only file needs no attribute change here: deleting it asks nothing of the file.
    if (auto handle = platform::FolderHandle::open(folder)) handle->deleteFiles();
    // Removing a link fails like removing a file does: the folder it points to stays.
    if (removeFolder) platform::removeFolder(folder);
}

ExtractResult ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                             uint64_t maxEntrySize, ExistingFile existing, ExtractReport* report) {
    ExtractReport ignored;
    ExtractReport& done = report ? *report : ignored;
    done = {};
    UnzipArchive archive(archivePath);
    if (!archive.isOpen() || !archive.goToFirst().ok()) return ExtractResult::noArchive;
    ExtractResult result = ExtractResult::complete;
    FolderNames names(targetFolder);
    do {
        const auto info = archive.currentInfo();
        if (!info) return ExtractResult::incomplete;
        const std::string name = safeEntryName(info->name);
        if (name.empty()) continue;
        switch (writeEntry(archive, *info, name, archivePath, targetFolder, maxEntrySize, existing,
                           names, done)) {
            case EntryWrite::written:
            case EntryWrite::kept:
                break;
            case EntryWrite::damaged:
                return ExtractResult::incomplete;
            case EntryWrite::writeFailed:
                return ExtractResult::writeFailed;
            case EntryWrite::nameRefused:
                // The other entries are still wanted.
                result = ExtractResult::incomplete;
                break;
        }
    } while (archive.goToNext().ok());
    return result;
}

std::optional<uint32_t> fileDosTime(const std::string& path) {
    const auto matches = platform::findFiles(platform::folderOf(path), platform::baseName(path));
    if (matches.empty()) return std::nullopt;
    return platform::toDosDateTime(matches.front().modified);
}

}  // namespace qvr
