#include "app/screenshot_set_aside.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "archive/folder_helpers.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kSetAsideFolderName[] = "qvrpictmp";

std::vector<std::string> screenshotNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::findFiles(folder, kScreenshotPattern))
        if (!entry.isFolder) names.push_back(entry.name);
    return names;
}

// qvrpictmp when it is free or a real folder (one left by an interrupted run holds screenshots
// of the user's, which go back with the others); otherwise a fresh folder beside it.
std::string setAsideFolder(const std::string& saveFolder) {
    const std::string folder = platform::joinPath(saveFolder, kSetAsideFolderName);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found && platform::createFolder(folder))
        return folder;
    if (status.type() == std::filesystem::file_type::directory) return folder;
    std::string fresh = folder + "-XXXXXX";
    return mkdtemp(fresh.data()) ? fresh : std::string();
}

}  // namespace

std::string setAsideScreenshots(const std::string& saveFolder) {
    const std::vector<std::string> names = screenshotNames(saveFolder);
    if (names.empty()) return {};
    const std::string folder = setAsideFolder(saveFolder);
    if (folder.empty()) return {};
    for (const std::string& name : names)
        platform::moveFile(platform::joinPath(saveFolder, name), platform::joinPath(folder, name));
    return folder;
}

void restoreScreenshots(const std::string& saveFolder, const std::string& setAsideFolder) {
    if (setAsideFolder.empty()) return;
    for (const std::string& name : screenshotNames(setAsideFolder)) {
        if (platform::resolveName(saveFolder, name)) continue;
        platform::moveFile(platform::joinPath(setAsideFolder, name),
                           platform::joinPath(saveFolder, name));
    }
    if (screenshotNames(setAsideFolder).empty()) emptyFolder(setAsideFolder, true);
}

}  // namespace qvr
