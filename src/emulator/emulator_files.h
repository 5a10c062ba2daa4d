#pragma once
// Both emulator settings files at once, in the order the emulator's options are always moved:
// the text settings file first, then the GUI settings file.
#include <string>

#include "model/emulator_build.h"
#include "model/game_options.h"

namespace qvr {

class MessageSink;

void readEmulatorFiles(const std::string& emulatorFolder, EmulatorBuild build, GameOptions& options,
                       MessageSink& messages);

// False when a file that is there could not be replaced.
bool writeEmulatorFiles(const std::string& emulatorFolder, EmulatorBuild build,
                        const GameOptions& options, const std::string& saveDirectory,
                        MessageSink& messages);

}  // namespace qvr
