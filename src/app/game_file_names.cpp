/*
 * Builds and tests the names of a game's files from its stem, the file name before its last dot.
 * Snapshot names add a number and an extension picked from the image type, and save files match on
 * the stem plus a dot without regard to case.
 */
#include "app/game_file_names.h"

#include "platform/name_case.h"

namespace qvr {

namespace {

const char* snapshotExtension(SnapImageType type) {
    switch (type) {
        case SnapImageType::png:
            return ".png";
        case SnapImageType::pcx:
            return ".pcx";
        case SnapImageType::jpg:
            return ".jpg";
        case SnapImageType::bmp:
            break;
    }
    return ".bmp";
}

}  // namespace

std::string fileStem(const std::string& fileName) {
    // Only the last dot counts: "a.b.smc" has stem "a.b".
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string snapshotFileName(const std::string& gameFileName, int n, SnapImageType type) {
    return fileStem(gameFileName) + "_" + std::to_string(n) + snapshotExtension(type);
}

bool isGameFile(const std::string& name, const std::string& stem) {
    return platform::nameStartsWith(name, stem + ".");
}

bool nameContains(const std::string& name, const std::string& text) {
    return platform::nameContains(name, text);
}

}  // namespace qvr
