/*
 * Tells the Windows build of the emulator from the DOS build by comparing bytes read from the
 * executable with the stub text, and records the executable's absolute folder for later lookups of
 * its settings files. detectEmulator calls detectEmulatorBuild only for a non-empty path. That
 * call fills the folder before the stub check, because hasWindowsStubText finds the executable
 * inside that folder by its base name.
 */
#include "emulator/emulator_build_detection.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "emulator/emulator_file_lookup.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// The DOS stub of every Windows executable prints this text; a DOS program has none there.
constexpr std::string_view kWindowsStubText = "This program cannot be run in DOS mode";
// The read starts at this offset. A file that ends before the offset plus the text's length fails
// the read and counts as the DOS build.
constexpr std::streamoff kStubTextOffset = 78;

std::string absoluteFolderOf(const std::string& executablePath) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(executablePath, error);
    // When the path cannot be made absolute it is used as given, so the folder may stay relative.
    if (error) absolute = executablePath;
    return absolute.parent_path().string();
}

bool hasWindowsStubText(const std::string& emulatorFolder, const std::string& executablePath) {
    std::optional<std::string> path =
        findEmulatorFile(emulatorFolder, platform::baseName(executablePath));
    if (!path) return false;
    std::ifstream file(*path, std::ios::binary);
    std::array<char, kWindowsStubText.size()> text{};
    if (!file.seekg(kStubTextOffset) || !file.read(text.data(), text.size())) return false;
    return std::string_view(text.data(), text.size()) == kWindowsStubText;
}

}  // namespace

EmulatorBuild detectEmulatorBuild(const std::string& executablePath, std::string& emulatorFolder) {
    emulatorFolder = absoluteFolderOf(executablePath);
    return hasWindowsStubText(emulatorFolder, executablePath) ? EmulatorBuild::windows
                                                              : EmulatorBuild::dos;
}

EmulatorSetup detectEmulator(const std::string& executablePath) {
    EmulatorSetup setup;
    setup.executable = executablePath;
    if (!executablePath.empty()) setup.build = detectEmulatorBuild(executablePath, setup.folder);
    return setup;
}

}  // namespace qvr
