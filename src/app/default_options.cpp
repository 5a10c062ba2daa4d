#include "app/default_options.h"

#include "app/app_state.h"
#include "emulator/dos_name_swap.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_settings_file.h"
#include "platform/atomic_file.h"

namespace qvr {

void refreshDefaultOptions(AppState& state, MessageSink& messages) {
    // A DOS run that never ended may have left a game's save files under a short alias: they
    // get their own names back before anything looks at the save folder.
    undoInterruptedSwap(dosNameJournalPath(state.programFolder),
                        state.inProgramFolder(state.settings().saveDirectory));
    state.emulator = detectEmulator(state.settings().emulatorExe);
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
