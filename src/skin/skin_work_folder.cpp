#include "skin/skin_work_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "archive/folder_helpers.h"
#include "archive/zip_archive.h"
#include "platform/atomic_file.h"
#include "platform/name_case.h"
#include "skin/colours_file.h"
#include "skin/skin_dat.h"
#include "skin/skin_pictures.h"

namespace qvr {
namespace {

bool isLink(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_symlink(path, ignored);
}

// Writes one entry; a file of the same name in another case is the one replaced, so the folder
// never holds two that differ only in case.
bool writeSkinFile(const std::string& workFolder, const std::string& name,
                   const std::vector<uint8_t>& data) {
    const std::string path =
        platform::resolveName(workFolder, name).value_or(platform::joinPath(workFolder, name));
    // The package keeps the skin: its copy need not wait for the disk.
    return platform::writeFileAtomically(path, data.data(), data.size(),
                                         platform::Durability::cached)
        .ok();
}

SkinWorkFolderResult extractSkinFiles(const std::string& workFolder,
                                      const std::string& packagePath) {
    UnzipArchive archive(packagePath);
    if (!archive.isOpen() || !archive.goToFirst().ok()) return SkinWorkFolderResult::unreadable;
    uint64_t extracted = 0;
    std::vector<uint8_t> data;
    do {
        const auto info = archive.currentInfo();
        if (!info) return SkinWorkFolderResult::unreadable;
        const std::string name = safeEntryName(info->name);
        if (name.empty() || !isSkinFileName(name)) continue;
        // Read and verified whole before anything is written: a bad entry leaves no file.
        const uint64_t room = std::min(kMaxSkinEntrySize, kMaxSkinTotalSize - extracted);
        if (!archive.readCurrent(data, room).ok()) return SkinWorkFolderResult::unreadable;
        if (!writeSkinFile(workFolder, name, data)) return SkinWorkFolderResult::notWritten;
        extracted += data.size();
    } while (archive.goToNext().ok());
    return SkinWorkFolderResult::filled;
}

}  // namespace

bool isRealFolder(const std::string& path) { return !isLink(path) && platform::folderExists(path); }

bool isSkinFileName(const std::string& name) {
    if (platform::sameName(name, kSkinDatName) || platform::sameName(name, kColoursFileName))
        return true;
    for (const char* picture : kSkinPictureNames)
        if (platform::wildcardMatch(std::string(picture) + ".*", name)) return true;
    return false;
}

SkinWorkFolderResult refillSkinWorkFolder(const std::string& workFolder,
                                          const std::string& packagePath) {
    if (isLink(workFolder)) return SkinWorkFolderResult::refusedLink;
    emptyFolder(workFolder, false);
    if (!platform::createFolder(workFolder) || !isRealFolder(workFolder))
        return SkinWorkFolderResult::notCreated;
    const SkinWorkFolderResult result = extractSkinFiles(workFolder, packagePath);
    // Half a skin from a passing failure is not kept: the space goes back to the save folder.
    if (result == SkinWorkFolderResult::notWritten) emptyFolder(workFolder, false);
    return result;
}

}  // namespace qvr
