/*
 * Maps single bytes of the binary GUI settings file to GameOptions fields through a table of
 * offsets and member pointers. Reading and writing both start with loadGuiFile, which finds the
 * build's file, clears its read-only attribute and loads the whole file. Reading copies the
 * table's bytes into the record. Writing patches them into the loaded bytes and replaces the file
 * atomically, so every byte outside the table keeps its value.
 */
#include "emulator/emulator_gui_settings_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "emulator/emulator_file_lookup.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// One table row: a byte position in the file, the GameOptions field that byte holds, and whether
// only the Windows build's file carries it.
struct GuiFileEntry {
    uint16_t offset;
    uint8_t GameOptions::*field;
    bool windowsOnly;
};

// The rows are not in offset order, and neither loop needs them to be.
constexpr std::array<GuiFileEntry, 42> GuiFileOffsetTable{{
    {2037, &GameOptions::fpsAtStart, false},
    {2038, &GameOptions::sidewinderFix, false},
    {2240, &GameOptions::toggledFastForward, false},
    {2251, &GameOptions::sramCheckAndSave, false},
    {2255, &GameOptions::startAtLatestSave, false},
    {2256, &GameOptions::autoLoadSaveState, false},
    {2324, &GameOptions::dontSaveCurrentPath, false},
    {2215, &GameOptions::turbo30Hz, false},
    {2237, &GameOptions::gameClock, false},
    {2242, &GameOptions::autoLoadCheats, false},
    {13142, &GameOptions::mmxSupport, false},
    {2328, &GameOptions::tripleBuffer, false},
    {13048, &GameOptions::hiResMode7, false},
    {2241, &GameOptions::filterEngine, false},
    {2253, &GameOptions::oldGfxMode2, false},
    {1993, &GameOptions::noImageScale, false},
    {1994, &GameOptions::scaleToFitScreen, false},
    {13133, &GameOptions::greyscaleMode, false},
    {2331, &GameOptions::raisePitchLevel, false},
    {2238, &GameOptions::surroundSound, false},
    {13182, &GameOptions::soundInterpolation, false},
    {2323, &GameOptions::lowPassFilter, false},
    {2329, &GameOptions::soundBuffering, false},
    {2330, &GameOptions::disableSpcEmulation, false},
    {2327, &GameOptions::disableNoiseSimulation, false},
    {3, &GameOptions::mouseWrap, false},
    {4, &GameOptions::mouseShadow, false},
    {5, &GameOptions::keepMenuPositions, false},
    {6, &GameOptions::dontSaveWindowPositions, false},
    {7, &GameOptions::clickEntersGui, false},
    {2001, &GameOptions::useJoypad1, false},
    {12960, &GameOptions::guiEffect, false},
    {13047, &GameOptions::transparentMessages, false},
    {13137, &GameOptions::filteredGui, false},
    {293, &GameOptions::filenameDisplay, false},
    {13143, &GameOptions::trapMouseCursor, true},
    {13134, &GameOptions::wheelMouse, true},
    {13080, &GameOptions::alwaysOnTop, true},
    {13081, &GameOptions::saveMainWindowPosition, true},
    {13136, &GameOptions::allowMultipleInstances, true},
    {13141, &GameOptions::disableScreensaver, true},
    {13135, &GameOptions::alternateTimer, true},
}};

bool entryBelongsTo(const GuiFileEntry& entry, EmulatorBuild build) {
    return !entry.windowsOnly || build == EmulatorBuild::windows;
}

// The found path is kept with the bytes, so the write replaces the same file the lookup matched,
// whatever the case of its name.
struct GuiFileContent {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Finds and loads the build's file. A read-only attribute is cleared in both directions: the
// emulator itself must be able to save the options the user changes while a game runs.
std::optional<GuiFileContent> loadGuiFile(const std::string& emulatorFolder, EmulatorBuild build) {
    std::optional<std::string> path = findEmulatorFile(emulatorFolder, guiSettingsFileName(build));
    if (!path) return std::nullopt;
    platform::setNormalAttributes(*path);
    std::optional<std::vector<uint8_t>> bytes =
        platform::readWholeFile(*path, kMaxEmulatorFileSize);
    if (!bytes) return std::nullopt;
    return GuiFileContent{*path, std::move(*bytes)};
}

}  // namespace

void readEmulatorGuiSettings(const std::string& emulatorFolder, EmulatorBuild build,
                             GameOptions& options) {
    std::optional<GuiFileContent> file = loadGuiFile(emulatorFolder, build);
    if (!file) return;
    for (const GuiFileEntry& entry : GuiFileOffsetTable) {
        // For example, a 2000-byte file sets offsets 3 through 1994 and leaves the fields at 2001
        // and above as they were in options.
        if (!entryBelongsTo(entry, build) || entry.offset >= file->bytes.size()) continue;
        // The noImageScale row comes before scaleToFitScreen in the table, so the check below sees
        // the value this file holds.
        options.*entry.field = file->bytes[entry.offset];
        // The two options exclude each other, yet the file may hold both.
        if (entry.field == &GameOptions::scaleToFitScreen && options.noImageScale)
            options.scaleToFitScreen = 0;
    }
}

bool writeEmulatorGuiSettings(const std::string& emulatorFolder, EmulatorBuild build,
                              const GameOptions& options) {
    std::optional<GuiFileContent> file = loadGuiFile(emulatorFolder, build);
    // Nothing is created and nothing is reported.
    if (!file) return true;
    for (const GuiFileEntry& entry : GuiFileOffsetTable) {
        if (!entryBelongsTo(entry, build)) continue;
        // For example, a 13000-byte file grows to 13183 bytes for either build, because 13182 is
        // the highest offset in the table.
        if (entry.offset >= file->bytes.size()) file->bytes.resize(entry.offset + 1u, 0);
        file->bytes[entry.offset] = options.*entry.field;
    }
    // Patching the bytes cannot fail, so only the atomic write decides the result.
    return platform::writeFileAtomically(file->path, file->bytes.data(), file->bytes.size(),
                                         platform::Durability::flushed, platform::Links::follow)
        .ok();
}

}  // namespace qvr
