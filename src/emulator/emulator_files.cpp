/*
 * Pairs the readers and writers of the two settings files, so that a caller moves the emulator's
 * options with one call in each direction.
 */
#include "emulator/emulator_files.h"

#include "emulator/emulator_gui_settings_file.h"
#include "emulator/emulator_settings_file.h"

namespace qvr {

void readEmulatorFiles(const std::string& emulatorFolder, EmulatorBuild build, GameOptions& options,
                       MessageSink& messages) {
    readEmulatorSettings(emulatorFolder, build, options, messages);
    readEmulatorGuiSettings(emulatorFolder, build, options);
}

bool writeEmulatorFiles(const std::string& emulatorFolder, EmulatorBuild build,
                        const GameOptions& options, const std::string& saveDirectory,
                        MessageSink& messages) {
    const bool settingsWritten =
        writeEmulatorSettings(emulatorFolder, build, options, saveDirectory, messages);
    // The GUI file is written even when the text file failed. The result is false when either
    // write failed.
    return writeEmulatorGuiSettings(emulatorFolder, build, options) && settingsWritten;
}

}  // namespace qvr
