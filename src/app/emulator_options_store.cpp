/*
 * Stores the record the settings dialog confirmed. The general record replaces defaultOptions and
 * is written into the emulator's files and qvr.cfg. A game's record is compared with
 * defaultOptions and kept, replaced or dropped on the library's own record, and the game database
 * is then saved. Both paths compare with sameOptions first, so an unchanged record writes nothing.
 */
#include "app/emulator_options_store.h"

#include <memory>

#include "app/app_state.h"
#include "app/game_database.h"
#include "app/settings_file.h"
#include "emulator/emulator_files.h"
#include "model/user_interaction.h"

namespace qvr {
namespace {

// Three cases: a choice equal to the defaults leaves the game with no record of its own, a first
// differing choice gets a new copy, and an existing record is overwritten only when the choice
// differs from it.
GameOptionsChange applyGameOptions(RomInfo& game, const GameOptions& chosen,
                                   const GameOptions& defaults) {
    if (sameOptions(chosen, defaults)) {
        if (!game.options) return GameOptionsChange::none;
        game.options.reset();
        return GameOptionsChange::released;
    }
    if (!game.options) {
        game.options = std::make_unique<GameOptions>(chosen);
        return GameOptionsChange::created;
    }
    if (sameOptions(*game.options, chosen)) return GameOptionsChange::none;
    *game.options = chosen;
    return GameOptionsChange::overwritten;
}

}  // namespace

bool storeGeneralOptions(AppState& state, const GameOptions& chosen, int selectedIndex,
                         MessageSink& messages) {
    // Returns true once defaultOptions is replaced, even when qvr.cfg then fails to write; that
    // failure only becomes a message.
    if (sameOptions(chosen, state.defaultOptions())) return false;
    state.defaultOptions() = chosen;
    // Without an emulator there are no emulator files to write; qvr.cfg keeps the record.
    if (!state.emulator.folder.empty())
        writeEmulatorFiles(state.emulator.folder, state.emulator.build, state.defaultOptions(),
                           state.settings().saveDirectory, messages);
    const platform::WriteResult written =
        writeSettings(state.settingsPath(), state.config, selectedIndex);
    if (!written.ok())
        messages.showMessage(settingsNotWrittenMessage(written), kSettingsErrorCaption);
    return true;
}

GameOptionsChange storeGameOptions(AppState& state, const RomInfo& game,
                                   const GameOptions& chosen) {
    // The change must land on the record the library holds, not on the caller's reference; a null
    // result changes and saves nothing.
    RomInfo* record = ownedGame(state.library, &game);
    if (!record) return GameOptionsChange::none;
    const GameOptionsChange change = applyGameOptions(*record, chosen, state.defaultOptions());
    if (change != GameOptionsChange::none)
        saveLibrary(state.databasePath(), state.library, state.defaultOptions());
    return change;
}

}  // namespace qvr
