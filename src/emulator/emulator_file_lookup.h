#pragma once
// The emulator's own settings files beside its executable. QVR edits them in place and never
// creates them.
#include <cstdint>
#include <optional>
#include <string>

#include "emulator/emulator_build.h"

namespace qvr {

// Far beyond any real settings file; a larger one is refused rather than loaded.
inline constexpr uint64_t kMaxEmulatorFileSize = uint64_t(16) << 20;

inline std::string settingsFileName(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "zsnesw.cfg" : "zsnes.cfg";
}

inline std::string guiSettingsFileName(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "zguicfgw.dat" : "zguicfg.dat";
}

// The path of the existing file `name` in the emulator's folder, found without regard to case;
// nullopt when there is no such file.
std::optional<std::string> findEmulatorFile(const std::string& emulatorFolder,
                                            const std::string& name);

}  // namespace qvr
