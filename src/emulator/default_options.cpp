/*
 * Keeps the application's default options in step with the emulator. Each refresh first detects
 * the build from the configured executable and the emulator folder, then reads the emulator files
 * of that build into the defaults.
 */
#include "emulator/default_options.h"

#include "app/app_state.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_settings_file.h"
#include "rom/rom_info.h"

namespace qvr {

namespace {

void detectEmulator(AppState& state) {
    state.emulatorBuild = detectEmulatorBuild(state.settings().emulatorExe, state.emulatorFolder);
}

}  // namespace

// Returns a reference into either argument, so both must outlive its use.
const GameOptions& effectiveOptions(const RomInfo& game, const GameOptions& defaultOptions) {
    return game.options ? *game.options : defaultOptions;
}

void refreshDefaultOptions(AppState& state, MessageSink& messages) {
    detectEmulator(state);
    readEmulatorFiles(state.emulatorFolder, state.emulatorBuild, state.defaultOptions(), messages);
}

void resetDefaultOptionsForNewEmulator(AppState& state, MessageSink& messages) {
    detectEmulator(state);
    // Cleared before reading, so any setting the files do not supply goes back to its GameOptions
    // default instead of keeping the old emulator's value.
    state.defaultOptions() = GameOptions{};
    readEmulatorFiles(state.emulatorFolder, state.emulatorBuild, state.defaultOptions(), messages);
}

// Uses the stored build as it is, without detecting it again.
void writeSaveDirectoryToEmulator(const AppState& state, MessageSink& messages) {
    writeEmulatorSettings(state.emulatorFolder, state.emulatorBuild, state.config.defaultOptions,
                          state.settings().saveDirectory, messages);
}

}  // namespace qvr
