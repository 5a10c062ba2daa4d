#pragma once
// Duplicate images after a scan: the duplicates side list holds one node per record; it is
// grouped by CRC-32, each group counts as one unique ROM, and only groups of two or more stay.
#include "model/game_library.h"

namespace qvr {

void findDuplicates(GameLibrary& library);

}  // namespace qvr
