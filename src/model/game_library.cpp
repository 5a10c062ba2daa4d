/*
 * Resets a library by assigning a fresh one, and finds a shown record among the owned ones by
 * address.
 */
#include "model/game_library.h"

namespace qvr {

void clearLibrary(GameLibrary& library) { library = GameLibrary{}; }

RomInfo* ownedGame(GameLibrary& library, const RomInfo* shown) {
    for (const auto& owned : library.games)
        if (owned.get() == shown) return owned.get();
    return nullptr;
}

}  // namespace qvr
