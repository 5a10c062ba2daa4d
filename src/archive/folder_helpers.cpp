#include "archive/folder_helpers.h"

#include <minizip/unzip.h>

#include <vector>

#include "archive/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

bool isDotName(const std::string& name) { return name.find_first_not_of('.') == std::string::npos; }

// The file name an entry may be written under: the last component of its name, whichever
// separator the archive used and without a drive, so nothing lands outside the target folder.
// Empty when no usable name is left.
std::string safeEntryName(const std::string& entryName) {
    std::string name = entryName.substr(entryName.find_last_of("/\\") + 1);
    const bool hasDrive =
        name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (hasDrive) name.erase(0, 2);
    return isDotName(name) ? std::string() : name;
}

// Writes a verified entry. A file of the same name in another case is the one replaced, so the
// folder never holds two copies that differ only in case.
bool writeEntry(const std::string& targetFolder, const std::string& name,
                const std::vector<uint8_t>& data, uint32_t dosDateTime) {
    const std::string path =
        platform::resolveName(targetFolder, name).value_or(platform::joinPath(targetFolder, name));
    if (!platform::writeFileAtomically(path, data.data(), data.size()).ok()) return false;
    platform::setFileModified(path, platform::fromDosDateTime(dosDateTime));
    return true;
}

}  // namespace

void emptyFolder(const std::string& folder, bool removeFolder) {
    for (const platform::DirEntry& entry : platform::findFiles(folder, "*.*")) {
        if (entry.isFolder) continue;
        const std::string path = platform::joinPath(folder, entry.name);
        platform::setNormalAttributes(path);
        platform::deleteFile(path);
    }
    if (removeFolder) platform::removeFolder(folder);
}

void ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                    uint64_t maxEntrySize) {
    UnzipArchive archive(archivePath);
    if (!archive.isOpen() || archive.goToFirst() != UNZ_OK) return;
    std::vector<uint8_t> data;
    do {
        const auto info = archive.currentInfo();
        if (!info) return;
        const std::string name = safeEntryName(info->name);
        if (name.empty()) continue;
        // Read and verified whole before anything is written: a bad entry leaves no file.
        if (archive.readCurrent(data, maxEntrySize) != UNZ_OK) return;
        // An entry whose file cannot be written is passed over: the others are still wanted.
        writeEntry(targetFolder, name, data, info->dosDateTime);
    } while (archive.goToNext() == UNZ_OK);
}

std::optional<uint32_t> fileDosTime(const std::string& path) {
    const auto matches = platform::findFiles(platform::folderOf(path), platform::baseName(path));
    if (matches.empty()) return std::nullopt;
    return platform::toDosDateTime(matches.front().modified);
}

}  // namespace qvr
