#include "app/snapshot_conversion.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/game_file_names.h"
#include "app/screenshot_set_aside.h"
#include "imaging/picture_file.h"
#include "imaging/snapshot_bmp.h"
#include "platform/ascii_case.h"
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

// The names the game's snapshots may take that are already in use, read from one listing of
// the snapshot folder: a folder of thousands of snapshots is read once per run, not once per
// number tried. Names are kept upper-cased, as they are compared without regard to case.
class TakenNames {
public:
    TakenNames(const std::string& snapshotFolder, const std::string& gameFileName) {
        // The stem's own "*" or "?" only widen the listing; membership is tested exactly.
        for (const auto& entry : platform::findFiles(snapshotFolder, fileStem(gameFileName) + "_*"))
            names_.insert(upper(entry.name));
    }
    bool contains(const std::string& name) const { return names_.count(upper(name)) != 0; }
    void add(const std::string& name) { names_.insert(upper(name)); }

private:
    static std::string upper(std::string_view name) {
        std::string out(name);
        for (char& c : out) c = platform::asciiUpper(c);
        return out;
    }
    std::unordered_set<std::string> names_;
};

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
    TakenNames taken(snapshotFolder, gameFileName);
    int n = 1;
    for (const std::string& name : names) {
        while (taken.contains(snapshotFileName(gameFileName, n, type))) ++n;
        const std::string source = platform::joinPath(saveFolder, name);
        const std::string snapshot = snapshotFileName(gameFileName, n, type);
        const auto picture = decodeScreenshot(source);
        if (!picture) {
            ++result.notConverted;
        } else if (savePicture(platform::joinPath(snapshotFolder, snapshot), *picture, format,
                               platform::Durability::cached) == SavePictureResult::saved) {
            convertedScreenshots.push_back(name);
            taken.add(snapshot);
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
