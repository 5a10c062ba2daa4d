#include "emulator/emulator_file_lookup.h"

#include "platform/file_system.h"

namespace qvr {

std::optional<std::string> findEmulatorFile(const std::string& emulatorFolder,
                                            const std::string& name) {
    // No emulator is configured: its files are nowhere, least of all in the current folder.
    if (emulatorFolder.empty()) return std::nullopt;
    std::optional<std::string> path = platform::resolveName(emulatorFolder, name);
    if (!path || !platform::fileExists(*path)) return std::nullopt;
    return path;
}

}  // namespace qvr
