#include "app/launch_game.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/game_database.h"
#include "app/save_data_watcher.h"
#include "app/save_state_history.h"
#include "app/screenshot_set_aside.h"
#include "app/snapshot_conversion.h"
#include "archive/folder_helpers.h"
#include "emulator/command_line.h"
#include "emulator/dos_name_swap.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_runner.h"
#include "emulator/emulator_settings_file.h"
#include "model/rom_info.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

std::string ownLine(const std::string& path) { return "\n" + path + "\n"; }

// A save archive that could not be unpacked whole would lose its unread entries when it is made
// anew after the run: it is kept under a name of its own, which is never unpacked or packed.
// When it cannot be moved, the run's packing is called off instead, and the user told.
void setAsideDamagedArchive(const SaveStateHistory& files, LaunchResult& result,
                            MessageSink& messages) {
    const std::string archive = files.archivePath();
    std::string target;
    int error = EEXIST;
    for (int n = 1; n < 1000 && error == EEXIST; ++n) {
        const std::string suffix =
            n == 1 ? ".damaged.zip" : ".damaged" + std::to_string(n) + ".zip";
        target = platform::joinPath(files.folder(), files.stem() + suffix);
        if (platform::resolvePath(target)) continue;
        error = platform::moveFile(archive, target) ? 0 : errno;
    }
    if (error == 0) {
        result.saveArchive = SaveArchiveUnpack::setAside;
        result.damagedArchive = target;
        messages.showMessage("The save archive" + ownLine(archive) +
                                 "is damaged: not all of its files could be unpacked. It is kept "
                                 "as" +
                                 ownLine(target) +
                                 "and the game starts with the save files that could be unpacked.",
                             kSaveArchiveCaption);
        return;
    }
    result.saveArchive = SaveArchiveUnpack::damagedKept;
    result.problem = error == EEXIST ? "no free name to keep it under" : std::strerror(error);
    messages.showMessage("The save archive" + ownLine(archive) +
                             "is damaged: not all of its files could be unpacked, and it could "
                             "not be kept aside (" +
                             result.problem +
                             ").\nThe game starts with the save files that could be unpacked; "
                             "after the run they stay loose in the save folder, and the archive "
                             "is not replaced.",
                         kSaveArchiveCaption);
}

// What to do about a save folder that took no more, by its cause.
std::string unpackAdvice(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "\nFree some space in the save folder and launch the game again.";
        case EACCES:
        case EPERM:
        case EROFS:
            return "\nThe save folder cannot be written into: make it writable and launch the "
                   "game again.";
        default:
            return {};
    }
}

// Files left loose by a packing that failed are newer than the archive's copies and stay. False
// when the save folder took no more of it: what was unpacked is removed again, the archive is
// left as it was, and the game must not run without its saves.
bool unpackSaveArchive(const SaveStateHistory& files, LaunchResult& result, MessageSink& messages) {
    ExtractReport report;
    switch (ExtractArchive(files.archivePath(), files.folder(), kNoEntrySizeLimit,
                           ExistingFile::keepNewer, &report)) {
        case ExtractResult::complete:
        case ExtractResult::noArchive:
            return true;
        case ExtractResult::incomplete:
            setAsideDamagedArchive(files, result, messages);
            return true;
        case ExtractResult::writeFailed:
            break;
    }
    for (const std::string& path : report.created) platform::deleteFile(path);
    result.outcome = LaunchOutcome::saveArchiveNotUnpacked;
    result.saveArchive = SaveArchiveUnpack::notUnpacked;
    result.problem = std::strerror(report.writeError);
    messages.showMessage("The save archive" + ownLine(files.archivePath()) +
                             "could not be unpacked into the save folder: " + result.problem +
                             ".\nThe archive is kept as it was, and the game was not started." +
                             unpackAdvice(report.writeError),
                         kSaveArchiveCaption);
    return false;
}

// Settings changed inside the emulator become the game's own options. True when the game's
// options changed (and qvr.dat was written, or tried).
bool learnChangedOptions(AppState& app, RomInfo& game, MessageSink& messages, bool& saved) {
    GameOptions copy = effectiveOptions(game, app.defaultOptions());
    readEmulatorFiles(app.emulator.folder, app.emulator.build, copy, messages);
    if (game.options ? sameOptions(copy, *game.options) : sameOptions(copy, app.defaultOptions()))
        return false;
    if (game.options)
        *game.options = copy;
    else
        game.options = std::make_unique<GameOptions>(copy);
    saved = saveLibrary(app.databasePath(), app.library, app.defaultOptions()).ok();
    return true;
}

}  // namespace

LaunchResult launchGame(AppState& app, SharedSignals& signals, const LaunchSelection& selection,
                        const LaunchServices& services) {
    LaunchResult result;
    // The launch stores the game's options in its record: the library's own, writable one.
    RomInfo* record = ownedGame(app.library, selection.game);
    if (!record) {
        services.messages.showMessage(kNoGameSelectedMessage, kNoGameSelectedCaption);
        return result;
    }
    // The watcher of the previous launch must have packed that game's files.
    { std::lock_guard previousWatcher(signals.SaveWatchLock); }
    // A run through DOSBox that never ended may have left save files under a short alias.
    undoInterruptedSwap(dosNameJournalPath(app.programFolder),
                        app.inProgramFolder(app.settings().saveDirectory));
    app.lastLaunchedIndex = selection.index;
    RomInfo& game = *record;
    const FrontendSettings& settings = app.settings();

    // The emulator runs in its own folder: the ROM path it is given must not be relative.
    FrontendSettings commandSettings = settings;
    commandSettings.romPath = app.inProgramFolder(settings.romPath);
    if (!platform::fileExists(romFilePath(game, commandSettings.romPath))) {
        result.outcome = LaunchOutcome::romNotFound;
        services.messages.showMessage(romFilePath(game, settings.romPath) + kRomNotFoundSuffix,
                                      kRomNotFoundCaption);
        return result;
    }

    const std::string runnerProblem = services.runner.problem();
    if (!runnerProblem.empty()) {
        result.outcome = LaunchOutcome::emulatorNotStarted;
        services.messages.showMessage(runnerProblem, kEmulatorNotStartedCaption);
        return result;
    }

    const std::string saveFolder = app.inProgramFolder(settings.saveDirectory);
    // The emulator reads its save folder in the form the running program sees it.
    commandSettings.saveDirectory =
        services.runner.saveDirectory(settings.saveDirectory, saveFolder);
    const SaveStateHistory files(saveFolder, game.fileName);
    if (!unpackSaveArchive(files, result, services.messages)) return result;
    const std::string setAside = setAsideScreenshots(saveFolder);
    const int slots =
        std::clamp(int(effectiveOptions(game, app.defaultOptions()).saveSlots), 0, kMaxSaveSlots);
    files.shiftBeforeRun(slots);

    {
        // Cleared, and the preview resumed, once the new snapshots are in place.
        BusyPeriod busy(signals);
        RunNames names = services.runner.prepareNames(saveFolder, game.fileName);
        SaveWatchInputs watch{saveFolder, game.fileName, slots};
        watch.pack = result.saveArchive != SaveArchiveUnpack::damagedKept;
        watch.runFileName = names.fileName;
        watch.restoreNames = std::move(names.restore);
        services.watcher.start(std::move(watch));
        // A game without its own options leaves the emulator's settings as they are, but for
        // the save folder, which must be in the form the running program reads.
        if (!game.options && commandSettings.saveDirectory != settings.saveDirectory)
            writeEmulatorSaveDirectory(app.emulator.folder, app.emulator.build,
                                       commandSettings.saveDirectory, services.messages);
        const EmulatorCommandLine command = buildCommandLine(
            game, app.emulator, app.defaultOptions(), commandSettings, services.messages);
        const EmulatorRun run =
            services.runner.run(command, [&services] { services.waiter.keepAlive(); });
        services.watcher.runEnded();
        if (!run.problem.empty())
            services.messages.showMessage(run.problem, kEmulatorNotStartedCaption);
        result.outcome = run.outcome == RunOutcome::ended ? LaunchOutcome::played
                                                          : LaunchOutcome::emulatorNotStarted;
        result.exitCode = run.exitCode;

        const ScreenshotConversion conversion =
            convertNewScreenshots(saveFolder, app.inProgramFolder(settings.snapshotPath),
                                  game.fileName, settings.snapImageType);
        result.snapshotsConverted = conversion.converted;
        result.screenshotsNotConverted = conversion.notConverted;
    }
    restoreScreenshots(saveFolder, setAside);

    result.optionsLearned = learnChangedOptions(app, game, services.messages, result.librarySaved);
    writeEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(),
                       commandSettings.saveDirectory, services.messages);
    return result;
}

}  // namespace qvr
