#include "archive/folder_helpers.h"

#include <vector>

#include "archive/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"

namespace qvr {

namespace {

// Writes a verified entry. A file of the same name in another case is the one replaced, so the
// folder never holds two copies that differ only in case. True when the folder holds the entry
// (or, when asked, a newer file of its name).
bool writeEntry(const std::string& targetFolder, const std::string& name,
                const std::vector<uint8_t>& data, uint32_t dosDateTime, ExistingFile existing) {
    const auto found = platform::resolveName(targetFolder, name);
    if (found && existing == ExistingFile::keepNewer) {
        const auto modified = platform::fileModified(*found);
        if (modified && platform::toDosDateTime(*modified) > dosDateTime) return true;
    }
    const std::string path = found.value_or(platform::joinPath(targetFolder, name));
    // The archive keeps the entry: its copy need not wait for the disk (and, carrying the
    // entry's own time, never counts as newer than it should a crash lose it).
    if (!platform::writeFileAtomically(path, data.data(), data.size(), platform::Durability::cached)
             .ok())
        return false;
    platform::setFileModified(path, platform::fromDosDateTime(dosDateTime));
    return true;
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
                             uint64_t maxEntrySize, ExistingFile existing) {
    UnzipArchive archive(archivePath);
    if (!archive.isOpen() || !archive.goToFirst().ok()) return ExtractResult::noArchive;
    ExtractResult result = ExtractResult::complete;
    std::vector<uint8_t> data;
    do {
        const auto info = archive.currentInfo();
        if (!info) return ExtractResult::incomplete;
        const std::string name = safeEntryName(info->name);
        if (name.empty()) continue;
        // Read and verified whole before anything is written: a bad entry leaves no file.
        if (!archive.readCurrent(data, maxEntrySize).ok()) return ExtractResult::incomplete;
        // An entry whose file cannot be written is passed over: the others are still wanted.
        if (!writeEntry(targetFolder, name, data, info->dosDateTime, existing))
            result = ExtractResult::incomplete;
    } while (archive.goToNext().ok());
    return result;
}

std::optional<uint32_t> fileDosTime(const std::string& path) {
    const auto matches = platform::findFiles(platform::folderOf(path), platform::baseName(path));
    if (matches.empty()) return std::nullopt;
    return platform::toDosDateTime(matches.front().modified);
}

}  // namespace qvr
