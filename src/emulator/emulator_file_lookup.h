#pragma once
// The emulator's own files in its folder: the executable and the two settings files beside it,
// which QVR edits in place and never creates.
#include <cstdint>
#include <optional>
#include <string>

#include "model/emulator_build.h"

namespace qvr {

// Far beyond any real settings file; a larger one is refused rather than loaded.
inline constexpr uint64_t kMaxEmulatorFileSize = uint64_t(16) << 20;

inline std::string settingsFileName(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "zsnesw.cfg" : "zsnes.cfg";
}

inline std::string guiSettingsFileName(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "zguicfgw.dat" : "zguicfg.dat";
}

// The path of the existing file `name` (a settings file, the executable) in the emulator's
// folder, found without regard to case; nullopt when there is no such file, and always for an
// empty folder (no emulator configured), which never stands for the current folder.
std::optional<std::string> findEmulatorFile(const std::string& emulatorFolder,
                                            const std::string& name);

}  // namespace qvr
