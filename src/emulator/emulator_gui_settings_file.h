#pragma once
// The emulator's binary GUI settings file, zguicfg.dat (DOS build) or zguicfgw.dat (Windows
// build), in the emulator's folder: 42 single bytes at fixed offsets carry GameOptions fields,
// the last seven for the Windows build only; every other byte stays as it is. Both directions
// clear a read-only attribute first. A missing or unreadable file is left alone silently.
#include <string>

#include "model/emulator_build.h"
#include "model/game_options.h"

namespace qvr {

// Reads the build's entries into `options`; an entry beyond the end of a short file leaves its
// field alone. noImageScale and scaleToFitScreen exclude each other: when scaleToFitScreen is
// read while noImageScale is set, it reads as 0.
void readEmulatorGuiSettings(const std::string& emulatorFolder, EmulatorBuild build,
                             GameOptions& options);

// Writes the build's entries from `options`. An entry beyond the end of a short file extends
// the file, the gap filled with zero bytes. The file is replaced as a whole; a failed write
// leaves the old one intact: false then (a missing file is no failure).
bool writeEmulatorGuiSettings(const std::string& emulatorFolder, EmulatorBuild build,
                              const GameOptions& options);

}  // namespace qvr
