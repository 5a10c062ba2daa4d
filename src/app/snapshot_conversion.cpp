#include "app/snapshot_conversion.h"

#include <vector>

#include "app/game_file_names.h"
#include "app/screenshot_set_aside.h"
#include "imaging/picture_file.h"
#include "imaging/snapshot_bmp.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

std::optional<Picture> decodeScreenshot(const std::string& path) {
    const auto file = platform::readWholeFile(path, kMaxPictureFileSize);
    if (!file) return std::nullopt;
    // The emulator's BMP screenshots carry a short header of their own; the standard one takes
    // its place before the pixels are decoded.
    const std::string name = platform::baseName(path);
    if (nameContains(name, ".BMP")) {
        const auto rewritten = rewriteSnapshotBmp(*file);
        return decodePicture(rewritten ? *rewritten : *file, PictureFormat::bmp);
    }
    return decodePicture(*file,
                         nameContains(name, ".PNG") ? PictureFormat::png : PictureFormat::pcx);
}

}  // namespace

ScreenshotConversion convertNewScreenshots(const std::string& saveFolder,
                                           const std::string& snapshotFolder,
                                           const std::string& gameFileName, SnapImageType type) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::findFiles(saveFolder, kScreenshotPattern))
        if (!entry.isFolder) names.push_back(entry.name);
    return convertScreenshots(saveFolder, names, snapshotFolder, gameFileName, type);
}

ScreenshotConversion convertScreenshots(const std::string& saveFolder,
                                        const std::vector<std::string>& names,
                                        const std::string& snapshotFolder,
                                        const std::string& gameFileName, SnapImageType type) {
    ScreenshotConversion result;
    if (names.empty()) return result;
    platform::createFolder(snapshotFolder);
    const auto format = PictureFormat(uint8_t(type));
    std::vector<std::string> convertedScreenshots;
    int n = 1;
    for (const std::string& name : names) {
        while (platform::resolveName(snapshotFolder, snapshotFileName(gameFileName, n, type))) ++n;
        const std::string source = platform::joinPath(saveFolder, name);
        const std::string target =
            platform::joinPath(snapshotFolder, snapshotFileName(gameFileName, n, type));
        const auto picture = decodeScreenshot(source);
        if (!picture) {
            ++result.notConverted;
        } else if (savePicture(target, *picture, format, platform::Durability::cached) ==
                   SavePictureResult::saved) {
            convertedScreenshots.push_back(name);
        } else {
            ++result.notConverted;
            result.notWritten.push_back(name);
        }
    }
    // One flush for all the snapshots, and only then are their screenshots deleted. Should it
    // fail, the screenshots stay: converted twice is better than lost.
    if (convertedScreenshots.empty() || !platform::flushFileSystem(snapshotFolder)) {
        result.notConverted += int(convertedScreenshots.size());
        result.notWritten.insert(result.notWritten.end(), convertedScreenshots.begin(),
                                 convertedScreenshots.end());
        return result;
    }
    for (const std::string& name : convertedScreenshots) {
        const std::string source = platform::joinPath(saveFolder, name);
        platform::setNormalAttributes(source);
        platform::deleteFile(source);
    }
    result.converted = int(convertedScreenshots.size());
    return result;
}

}  // namespace qvr
