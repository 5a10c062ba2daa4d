#include "standin/standin_session.h"

#include <cstdio>
#include <vector>

#include "emulator/emulator_file_lookup.h"
#include "platform/file_system.h"
#include "standin/standin_settings.h"

namespace qvr::standin {

namespace {

constexpr size_t kSramSize = 8192;
constexpr int kMaxScreenshots = 10000;

std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Written in place, as the emulator writes, not through a temporary file.
bool writeFile(const std::string& path, const std::string& bytes) {
    // fopen with "wb" truncates an existing file, so each save replaces the previous one in place.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is checked too, since buffered bytes may fail to reach the file only at close.
    return std::fclose(file) == 0 && written;
}

std::optional<std::string> written(const std::string& path, const std::string& bytes) {
    if (!writeFile(path, bytes)) return std::nullopt;
    return path;
}

std::string sramBytes() {
    std::string bytes(kSramSize, '\0');
    // Byte i is i * 7 cut to 8 bits: byte 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    return bytes;
}

std::string screenshotName(int number, const std::string& extension) {
    char name[16];
    // Four digits with leading zeros: 12 gives "IMAG0012"; numbers stay below kMaxScreenshots, so
    // four digits suffice.
    std::snprintf(name, sizeof name, "IMAG%04d", number);
    return std::string(name) + "." + extension;
}

bool screenshotNumberTaken(const std::string& folder, int number) {
    // Called with "*" as the extension, so an IMAGnnnn file of any format counts.
    return !platform::findFiles(folder, screenshotName(number, "*")).empty();
}

}  // namespace

std::string romBaseNameOf(const std::string& romArgument) {
    // Both separators count: "r\Hero.v1.smc" gives "Hero.v1"; a name without a dot stays whole,
    // and ".smc" or a trailing separator gives "", which makes saveFile refuse.
    size_t slash = romArgument.find_last_of("/\\");
    std::string name = slash == std::string::npos ? romArgument : romArgument.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

StandinSession::StandinSession(std::string workingFolder, EmulatorBuild build,
                               const std::string& romArgument)
    : workingFolder_(std::move(workingFolder)),
      build_(build),
      romBaseName_(romBaseNameOf(romArgument)) {
    // A missing or unreadable settings file leaves startSettings_ empty and saveDirectory_
    // nullopt.
    if (std::optional<std::vector<uint8_t>> text = platform::readWholeFile(settingsFilePath())) {
        startSettings_ = asText(*text);
        saveDirectory_ = settingValue(startSettings_, "SAVEDIRECTORY");
    }
    // An empty SAVEDIRECTORY counts as none; a value starting with "/" is taken as it stands, any
    // other is joined to the working folder, so "saves" becomes <working folder>/saves.
    if (!saveDirectory_ || saveDirectory_->empty())
        saveFolder_ = workingFolder_;
    else if ((*saveDirectory_)[0] == '/')
        saveFolder_ = *saveDirectory_;
    else
        saveFolder_ = platform::joinPath(workingFolder_, *saveDirectory_);
}

std::optional<std::string> StandinSession::startSetting(const std::string& key) const {
    return settingValue(startSettings_, key);
}

std::string StandinSession::settingsFilePath() const {
    // When no file of any case is found, the exact name in the working folder is returned, which
    // changeSetting then creates.
    return findEmulatorFile(workingFolder_, settingsFileName(build_))
        .value_or(platform::joinPath(workingFolder_, settingsFileName(build_)));
}

std::optional<std::string> StandinSession::saveFile(const std::string& extension,
                                                    const std::string& bytes) {
    // Without a base name there is no file to name, so the save fails.
    if (romBaseName_.empty()) return std::nullopt;
    std::string name = romBaseName_ + extension;
    return written(
        platform::resolveName(saveFolder_, name).value_or(platform::joinPath(saveFolder_, name)),
        bytes);
}

std::optional<std::string> StandinSession::saveState() {
    std::string text =
        "QVR stand-in state " + std::to_string(statesSaved_ + 1) + " of " + romBaseName_ + "\n";
    std::optional<std::string> path = saveFile(".zst", text);
    if (path) ++statesSaved_;
    return path;
}

std::optional<std::string> StandinSession::saveSram() { return saveFile(".srm", sramBytes()); }

std::optional<std::string> StandinSession::takeScreenshot(const std::string& extension) {
    // Searches from 0 upward for the first gap: with only IMAG0001.png present IMAG0000 is chosen;
    // with 0000 and 0001 taken, 0002. When all 10000 are taken the screenshot fails.
    int number = 0;
    while (number < kMaxScreenshots && screenshotNumberTaken(saveFolder_, number)) ++number;
    if (number == kMaxScreenshots) return std::nullopt;
    std::string path = platform::joinPath(saveFolder_, screenshotName(number, extension));
    switch (pictureFormatOf(extension)) {
        case PictureFormat::bmp:
            return written(path, asText(encodeBmp()));
        case PictureFormat::pcx:
            return written(path, asText(encodePcx()));
        case PictureFormat::png:
            // PNG is written by libpng straight to the path, not through written.
            if (!writePng(path)) return std::nullopt;
            return path;
        case PictureFormat::damaged:
            break;
    }
    return written(path, asText(damagedPicture()));
}

std::optional<std::string> StandinSession::changeSetting(const std::string& key,
                                                         const std::string& value) {
    // The file is read afresh rather than taken from startSettings_, so settings changed earlier
    // in the run stay; a missing file gives empty text and a new file holding just "KEY = value".
    std::string path = settingsFilePath();
    std::string text;
    if (std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(path))
        text = asText(*bytes);
    return written(path, withSetting(text, key, value));
}

}  // namespace qvr::standin
