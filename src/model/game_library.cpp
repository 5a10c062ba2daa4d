#include "model/game_library.h"

namespace qvr {

void clearLibrary(GameLibrary& library) { library = GameLibrary{}; }

}  // namespace qvr
