#pragma once
// Which build of the emulator an executable is, and where its settings files live.
#include <string>

#include "model/emulator_setup.h"

namespace qvr {

// Sets `emulatorFolder` to the executable's folder and returns its build: the Windows build
// when the executable carries the stub text of a Windows program at offset 78, else (also when
// it cannot be read or is too short) the DOS build.
// The folder is made absolute against the current folder, so later changes of the current
// folder do not move it; a path without a folder part gives the current folder itself.
EmulatorBuild detectEmulatorBuild(const std::string& executablePath, std::string& emulatorFolder);

// The setup of the configured executable. With no executable configured the folder stays empty,
// so that nothing ever takes the current folder for the emulator's.
EmulatorSetup detectEmulator(const std::string& executablePath);

}  // namespace qvr
