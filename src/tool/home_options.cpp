/*
 * Lets each command's own parser take --home, --rom-path and --save-path. openHome loads the
 * settings into an AppState, makes the folders absolute and clears write leftovers, then takes the
 * lock and reads qvr.dat as the HomeUse asks. decideEmulator finds the emulator and finishes an
 * interrupted launch; commands call it only after openHome, with the lock held.
 */
#include "tool/home_options.h"

#include <filesystem>

#include "app/game_database.h"
#include "app/launch_recovery.h"
#include "app/program_home.h"
#include "app/settings_file.h"
#include "app/write_leftovers.h"
#include "emulator/emulator_build_detection.h"
#include "platform/atomic_file.h"
#include "rom/format_text.h"

namespace qvr::tool {

const char* const kHomeOptionsHelp =
    "  --home DIR       the program folder with qvr.cfg and qvr.dat (default: QVR's home,\n"
    "                   see qvrtool --help); without qvr.cfg the first-run folders\n"
    "                   DIR/GAMES and DIR/SAVE apply\n"
    "  --rom-path DIR   the ROM folder, in place of qvr.cfg's\n"
    "  --save-path DIR  the save folder (reports, work folder), in place of qvr.cfg's\n";

// For any other argument it returns no and leaves i alone, so the caller can try its own options.
// For missingValue, i is also unchanged. A repeated option keeps its last value.
OptionTaken takeHomeOption(const Arguments& arguments, size_t& i, HomeOptions& options) {
    const std::string& option = arguments[i];
    if (option != "--home" && option != "--rom-path" && option != "--save-path")
        return OptionTaken::no;
    if (i + 1 == arguments.size()) return OptionTaken::missingValue;
    const std::string& value = arguments[++i];
    if (option == "--home")
        options.home = value;
    else if (option == "--rom-path")
        options.romPath = value;
    else
        options.savePath = value;
    return OptionTaken::yes;
}

namespace {

// A relative folder is resolved against the working directory and normalised. For example,
// "GAMES/../SAVE/" run from /home/u gives "/home/u/SAVE". When absolute() fails, the path comes
// back as given.
std::string absoluteFolder(const std::string& path) {
    if (path.empty()) return path;  // no folder set stays unset
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return platform::withoutTrailingSeparators(absolute.lexically_normal().string());
}

// The overrides are applied after qvr.cfg or the defaults, so they win over the file. Each folder
// is made absolute, whichever source it came from. This returns false only when no --home was
// given and establishProgramHome finds no home.
bool loadProgramState(const HomeOptions& options, AppState& app) {
    if (options.home) {
        app.programFolder = absoluteFolder(*options.home);
    } else {
        const std::optional<ProgramHome> home = establishProgramHome();
        if (!home) return false;
        app.programFolder = home->folder;
    }
    if (!loadSettings(app.settingsPath(), app.config))
        applyFirstRunDefaults(app.programFolder, app.config);
    FrontendSettings& settings = app.settings();
    settings.romPath = absoluteFolder(options.romPath.value_or(settings.romPath));
    settings.saveDirectory = absoluteFolder(options.savePath.value_or(settings.saveDirectory));
    removeWriteLeftovers(app);
    return true;
}

}  // namespace

int openHome(const HomeOptions& options, const HomeUse& use, std::ostream& err, OpenedHome& home) {
    AppState& app = home.app;
    if (!loadProgramState(options, app)) {
        err << "qvrtool " << use.command << ": QVR's home folder cannot be created\n";
        return kExitFailure;
    }
    if (use.lock) {
        // The lock lives in home.lock until the OpenedHome is destroyed, which covers the whole
        // command.
        home.lock.emplace(app.programFolder, platform::ExclusiveLock::Target::folder);
        if (home.lock->busy()) {
            err << "qvrtool " << use.command << ": QVR's home \"" << visibleText(app.programFolder)
                << "\" is in use by another QVR (its window or another qvrtool); nothing was "
                   "changed. Try again when it has ended.\n";
            return kExitBusy;
        }
    }
    // The library is read even when it is not required; the result of the read matters only when
    // databaseRequired is set.
    const LibraryLoadResult read = readLibraryFile(app.databasePath(), app.library, false);
    if (!use.databaseRequired) return kExitSuccess;
    switch (read) {
        case LibraryLoadResult::notOpened:
            err << "qvrtool " << use.command << ": no game database \""
                << visibleText(app.databasePath()) << "\" (run qvrtool scan first)\n";
            return kExitNoDatabase;
        case LibraryLoadResult::crcError:
            err << "qvrtool " << use.command << ": \"" << visibleText(app.databasePath())
                << "\": " << kLibraryCrcMessage << "\n";
            return kExitDamagedDatabase;
        case LibraryLoadResult::loaded:
            break;
    }
    return kExitSuccess;
}

void decideEmulator(AppState& app, MessageSink& messages) {
    std::string executable = app.settings().emulatorExe;
    // A name that does not begin with "/" is taken relative to the program folder. For example,
    // "emu/run" becomes programFolder/emu/run, while an empty name stays empty.
    if (!executable.empty() && executable.front() != '/')
        executable = platform::joinPath(app.programFolder, executable);
    app.emulator = detectEmulator(executable);
    // Settings files of a launch killed part way, when the emulator has a folder of its own.
    if (!app.emulator.folder.empty()) platform::removeStaleTemporaryFiles(app.emulator.folder);
    recoverInterruptedLaunch(app, messages);
}

}  // namespace qvr::tool
