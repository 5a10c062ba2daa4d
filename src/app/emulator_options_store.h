#pragma once
// Where the emulator settings dialog's record goes after OK. The general record is the emulator's
// own, so it goes into both of the emulator's files and qvr.cfg; a game's record stays in the
// game database until the game is launched.
#include "model/game_options.h"
#include "model/rom_info.h"

namespace qvr {

class MessageSink;
struct AppState;

// The general options chosen. A record that differs from defaultOptions replaces it and is
// written into the emulator's two settings files and qvr.cfg (with `selectedIndex` as the
// list's selection); an unchanged record writes nothing. True when the record changed.
bool storeGeneralOptions(AppState& state, const GameOptions& chosen, int selectedIndex,
                         MessageSink& messages);

enum class GameOptionsChange { none, released, created, overwritten };

// A game's options chosen (`game` is a record of the state's library, as the list shows it): a
// record equal to the defaults releases the game's own record, any other one creates or
// overwrites it. The game database is saved only when something changed.
GameOptionsChange storeGameOptions(AppState& state, const RomInfo& game, const GameOptions& chosen);

}  // namespace qvr
