#pragma once
// A rescan rebuilds the library from the files, but a game found again is the same game: it
// keeps its own emulator options, and its favourite mark and play history follow it. A game is
// found again when its image is the same (CRC-32 and size); among copies of one image the place
// decides: the same subfolder and file name first, then the same subfolder and base name (a
// compressed ROM is the same image in a zip of the same base name), then the same base name
// elsewhere, then the copies left over in scan order.
#include <vector>

#include "app/game_marks.h"
#include "model/game_identity.h"
#include "model/game_library.h"

namespace qvr {

// For each fresh identity, the index in `earlier` of the game it is found again as, or -1.
// Each earlier game is found again at most once.
std::vector<int> matchIdentities(const std::vector<GameIdentity>& earlier,
                                 const std::vector<GameIdentity>& fresh);

// After a scan has replaced `previous` by `rescanned`: each game found again takes its own
// options out of `previous`, and each mark moves to the place its game is found at. Options of
// games no longer found go with `previous`; their marks stay, for the day the game is back.
// True when a mark moved (the marks file is to be written).
bool keepGameIdentities(GameLibrary& previous, GameLibrary& rescanned, GameMarks& marks);

}  // namespace qvr
