#include "app/default_options.h"

#include "app/app_state.h"
#include "app/launch_recovery.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_settings_file.h"
#include "platform/atomic_file.h"

namespace qvr {

void refreshDefaultOptions(AppState& state, MessageSink& messages) {
    state.emulator = detectEmulator(state.settings().emulatorExe);
    // A launch that never ended may have left the game's options in the emulator's files (to be
    // taken for the general ones below), save files under a short DOS alias and screenshots set
    // aside: all is put right before anything reads them.
    recoverInterruptedLaunch(state, messages);
    // A launch killed while it wrote the emulator's settings files left its temporary files
    // there, in a folder no other clean-up visits when the emulator lives apart from QVR.
    if (!state.emulator.folder.empty()) platform::removeStaleTemporaryFiles(state.emulator.folder);
    readEmulatorFiles(state.emulator.folder, state.emulator.build, state.defaultOptions(),
                      messages);
}

void resetDefaultOptionsForNewEmulator(AppState& state, MessageSink& messages) {
    state.emulator = detectEmulator(state.settings().emulatorExe);
    state.defaultOptions() = GameOptions{};
    readEmulatorFiles(state.emulator.folder, state.emulator.build, state.defaultOptions(),
                      messages);
}

void writeSaveDirectoryToEmulator(const AppState& state, MessageSink& messages) {
    if (state.emulator.folder.empty()) return;
    writeEmulatorSettings(state.emulator.folder, state.emulator.build, state.config.defaultOptions,
                          state.settings().saveDirectory, messages);
}

}  // namespace qvr
