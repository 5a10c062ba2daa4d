#include "app/launch_game.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "app/emulator_settings_journal.h"
#include "app/game_database.h"
#include "app/game_file_names.h"
#include "app/launch_recovery.h"
#include "app/pending_screenshots.h"
#include "app/save_data_watcher.h"
#include "app/save_state_history.h"
#include "app/screenshot_set_aside.h"
#include "app/snapshot_conversion.h"
#include "archive/folder_helpers.h"
#include "emulator/command_line.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_runner.h"
#include "emulator/emulator_settings_file.h"
#include "model/rom_info.h"
#include "platform/file_system.h"
#include "platform/single_instance.h"

namespace qvr {

namespace {

// In the save folder, held from before the save archive is unpacked until the save files are
// packed again. A hidden name of no game's and no save file's pattern.
constexpr char kLaunchLockName[] = ".qvr-launch.lock";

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

// A ROM of the library in the save folder whose name starts with the game's stem: the save
// files are packed by that name and deleted, and the save archive takes "<stem>.zip", so such a
// ROM would be packed away or replaced.
std::optional<std::string> romAmongSaveFiles(const GameLibrary& library, const RomInfo& game,
                                             const std::string& romFolder,
                                             const std::string& saveFolder) {
    const std::string stem = fileStem(game.fileName);
    for (const auto& other : library.games) {
        if (!isGameFile(other->fileName, stem)) continue;
        const std::string path = romFilePath(*other, romFolder);
        if (platform::sameFolder(platform::folderOf(path), saveFolder)) return path;
    }
    return std::nullopt;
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
    // The watcher of the previous launch must have packed that game's files (and let go of
    // the save folder).
    services.watcher.wait();
    recoverInterruptedLaunch(app, services.messages);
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
    if (const auto rom =
            romAmongSaveFiles(app.library, game, commandSettings.romPath, saveFolder)) {
        result.outcome = LaunchOutcome::romInSaveFolder;
        services.messages.showMessage(
            "The save folder holds a ROM by the name of this game's save files:\n" + *rom +
                "\nThey would replace it. Please choose a save folder of its own.",
            kRomInSaveFolderCaption);
        return result;
    }
    // Held until the watcher has packed: it goes with the watcher's inputs.
    auto saveFolderLock = std::make_shared<platform::ExclusiveLock>(
        platform::joinPath(saveFolder, kLaunchLockName), platform::ExclusiveLock::Target::file);
    if (saveFolderLock->busy()) {
        result.outcome = LaunchOutcome::saveFolderBusy;
        services.messages.showMessage("Another launch is playing a game from this save folder:\n" +
                                          saveFolder + "\nTry again when it has ended.",
                                      kSaveFolderBusyCaption);
        return result;
    }

    // The emulator reads its save folder in the form the running program sees it.
    commandSettings.saveDirectory =
        services.runner.saveDirectory(settings.saveDirectory, saveFolder);
    // Unpacked first: a launch it stops has changed nothing else, and screenshots the archive
    // held are set aside with the others rather than taken for this run's.
    const SaveStateHistory files(saveFolder, game.fileName);
    if (!unpackSaveArchive(files, result, services.messages)) return result;
    // Recorded before either file changes, so a kill from here on never leaves the game's
    // options standing as the general ones.
    const std::string settingsJournal = emulatorSettingsJournalPath(app.programFolder);
    const platform::WriteResult recorded = recordGeneralSettings(
        settingsJournal, {app.emulator, commandSettings.saveDirectory, app.defaultOptions()});
    if (!recorded.ok()) {
        result.outcome = LaunchOutcome::emulatorNotStarted;
        services.messages.showMessage("The general emulator settings could not be recorded in\n" +
                                          settingsJournal + "\n" + recorded.cause(),
                                      kEmulatorNotStartedCaption);
        return result;
    }

    const std::string snapshotFolder = app.inProgramFolder(settings.snapshotPath);
    const std::string pendingJournal = pendingScreenshotsPath(app.programFolder);
    result.pendingConverted = convertPendingScreenshots(pendingJournal, saveFolder, snapshotFolder,
                                                        settings.snapImageType);
    const std::string setAsideJournal = setAsideJournalPath(app.programFolder);
    const SetAsideScreenshots setAside = setAsideScreenshots(saveFolder, setAsideJournal);
    const int slots =
        std::clamp(int(effectiveOptions(game, app.defaultOptions()).saveSlots), 0, kMaxSaveSlots);
    files.shiftBeforeRun(slots);

    ScreenshotConversion conversion;
    {
        // Cleared, and the preview resumed, once the new snapshots are in place.
        BusyPeriod busy(signals);
        RunNames names = services.runner.prepareNames(saveFolder, game.fileName);
        SaveWatchInputs watch{saveFolder, game.fileName, slots};
        watch.pack = result.saveArchive != SaveArchiveUnpack::damagedKept;
        watch.runFileName = names.fileName;
        // The watcher keeps its inputs until it has packed, and with them the save folder's lock.
        watch.restoreNames = [restore = std::move(names.restore), saveFolderLock] {
            if (restore) restore();
        };
        services.watcher.start(std::move(watch));
        // A game without its own options leaves the emulator's settings as they are, but for
        // the save folder, which must be in the form the running program reads.
        if (!game.options && commandSettings.saveDirectory != settings.saveDirectory)
            writeEmulatorSaveDirectory(app.emulator.folder, app.emulator.build,
                                       commandSettings.saveDirectory, services.messages);
        const EmulatorCommandLine command = buildCommandLine(
            game, app.emulator, app.defaultOptions(), commandSettings, services.messages);
        const EmulatorRun run =
            services.runner.run(command, names, [&services] { services.waiter.keepAlive(); });
        services.watcher.runEnded();
        if (!run.problem.empty())
            services.messages.showMessage(run.problem, kEmulatorNotStartedCaption);
        result.outcome = run.outcome == RunOutcome::ended ? LaunchOutcome::played
                                                          : LaunchOutcome::emulatorNotStarted;
        result.exitCode = run.exitCode;

        conversion = convertNewScreenshots(saveFolder, snapshotFolder, game.fileName,
                                           settings.snapImageType);
        result.snapshotsConverted = conversion.converted;
        result.screenshotsNotConverted = conversion.notConverted;
    }
    restoreScreenshots(saveFolder, setAside, setAsideJournal);
    // Only once the screenshots set aside are back: the records name files in the save folder.
    recordPendingScreenshots(pendingJournal, saveFolder, game.fileName, conversion.notWritten);

    result.optionsLearned = learnChangedOptions(app, game, services.messages, result.librarySaved);
    forgetGeneralSettings(
        settingsJournal,
        writeEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(),
                           commandSettings.saveDirectory, services.messages));
    return result;
}

}  // namespace qvr
