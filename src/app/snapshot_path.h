#pragma once
// Where a game's snapshots live: in the snapshot folder, named after the game's file name
// without its extension, an underscore, the snapshot's number and the picture extension
// (Hero.smc gives Hero_1.png, Hero_2.png, ...).
#include <string>

namespace qvr {

// Only the file name loses its extension, so a dot in the folder's name changes nothing, and a
// name without a dot is kept whole.
std::string snapshotPath(const std::string& snapshotFolder, const std::string& gameFileName,
                         int index, const std::string& extension);

}  // namespace qvr
