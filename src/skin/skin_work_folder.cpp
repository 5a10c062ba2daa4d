#include "skin/skin_work_folder.h"

#include <filesystem>
#include <system_error>

#include "archive/folder_helpers.h"

namespace qvr {
namespace {

bool isLink(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_symlink(path, ignored);
}

}  // namespace

bool isRealFolder(const std::string& path) { return !isLink(path) && platform::folderExists(path); }

SkinWorkFolderResult refillSkinWorkFolder(const std::string& workFolder,
                                          const std::string& packagePath) {
    if (isLink(workFolder)) return SkinWorkFolderResult::refusedLink;
    emptyFolder(workFolder, false);
    if (!platform::createFolder(workFolder) || !isRealFolder(workFolder))
        return SkinWorkFolderResult::notCreated;
    ExtractArchive(packagePath, workFolder, kMaxSkinEntrySize);
    return SkinWorkFolderResult::filled;
}

void removeSkinWorkFolder(const std::string& workFolder) {
    if (!isLink(workFolder)) emptyFolder(workFolder, true);
}

}  // namespace qvr
