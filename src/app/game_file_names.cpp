#include "app/game_file_names.h"

#include <algorithm>
#include <cctype>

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

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

std::string fileStem(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string snapshotFileName(const std::string& gameFileName, int n, SnapImageType type) {
    return fileStem(gameFileName) + "_" + std::to_string(n) + snapshotExtension(type);
}

bool isGameFile(const std::string& name, const std::string& stem) {
    if (name.size() <= stem.size() || name[stem.size()] != '.') return false;
    for (size_t i = 0; i < stem.size(); ++i)
        if (!sameLetter(name[i], stem[i])) return false;
    return true;
}

bool nameContains(const std::string& name, const std::string& text) {
    return std::search(name.begin(), name.end(), text.begin(), text.end(), sameLetter) !=
           name.end();
}

}  // namespace qvr
