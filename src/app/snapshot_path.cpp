/*
 * Builds a snapshot's path from the game's file name, number and extension.
 */
#include "app/snapshot_path.h"

#include "platform/file_system.h"

namespace qvr {

std::string snapshotPath(const std::string& snapshotFolder, const std::string& gameFileName,
                         int index, const std::string& extension) {
    // Without a dot rfind gives npos and substr keeps the whole name.
    const std::string base = gameFileName.substr(0, gameFileName.rfind('.'));
    return platform::joinPath(snapshotFolder, base + "_" + std::to_string(index) + extension);
}

}  // namespace qvr
