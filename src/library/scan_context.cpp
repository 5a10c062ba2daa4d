#include "library/scan_context.h"

#include <algorithm>

#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

// Megabytes in single precision, as the library keeps its totals.
float megabytes(uint64_t bytes) { return float(bytes) * (1.0f / 1048576.0f); }

}  // namespace

ScanContext::ScanContext(GameLibrary& library, RomBuffer& buffer, const WorkFolder& work,
                         ProgressSink& progress)
    : library_(library), buffer_(buffer), work_(work), progress_(progress) {}

void ScanContext::enterFolder(const ScanFolder& folder, int fileCount) {
    folder_ = &folder;
    position_ = 0;
    range_ = fileCount;
    progress_.setRange(range_);
    progress_.setPosition(0);
    progress_.keepAlive();
}

std::string ScanContext::pathOf(const std::string& name) const {
    return platform::joinPath(folder_->path, name);
}

std::unique_ptr<RomInfo> ScanContext::newRecord(const std::string& fileName) const {
    auto game = std::make_unique<RomInfo>();
    game->fileName = fileName;
    game->subfolder = folder_->subfolder;
    return game;
}

const RomInfo& ScanContext::addRecord(std::unique_ptr<RomInfo> game, const std::string& path,
                                      uint64_t storedBytes, uint64_t uncompressedBytes) {
    analyseRomImage(buffer_.data(), *game);
    const bool japanese = game->isJapanese();
    library_.duplicates.push_back({path, int32_t(game->imageCrc), uint8_t(japanese ? 1 : 0)});
    if (japanese) {
        library_.japStoredMB += megabytes(storedBytes);
        library_.japUncompressedMB += megabytes(uncompressedBytes);
    } else {
        library_.nonJapStoredMB += megabytes(storedBytes);
        library_.nonJapUncompressedMB += megabytes(uncompressedBytes);
    }
    library_.games.push_back(std::move(game));
    return *library_.games.back();
}

void ScanContext::fileExamined() {
    // The range counts names, some of which (later parts of a set) are never examined alone.
    position_ = std::min(position_ + 1, range_);
    progress_.setPosition(position_);
    progress_.keepAlive();
}

}  // namespace qvr
