#include "app/launch_game.h"

#include <algorithm>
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

// A save archive that could not be unpacked whole would lose its unread entries when it is made
// anew after the run: it is kept under a name of its own, which is never unpacked or packed.
void setAsideDamagedArchive(const SaveStateHistory& files) {
    for (int n = 1; n < 1000; ++n) {
        const std::string suffix =
            n == 1 ? ".damaged.zip" : ".damaged" + std::to_string(n) + ".zip";
        const std::string target = platform::joinPath(files.folder(), files.stem() + suffix);
        if (platform::resolvePath(target)) continue;
        platform::moveFile(files.archivePath(), target);
        return;
    }
}

// Files left loose by a packing that failed are newer than the archive's copies and stay.
void unpackSaveArchive(const SaveStateHistory& files) {
    if (ExtractArchive(files.archivePath(), files.folder(), kMaxExtractedEntrySize,
                       ExistingFile::keepNewer) == ExtractResult::incomplete)
        setAsideDamagedArchive(files);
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
    RomInfo* record = nullptr;
    for (const auto& owned : app.library.games)
        if (owned.get() == selection.game) record = owned.get();
    if (!record) {
        services.messages.showMessage(kNoGameSelectedMessage, kNoGameSelectedCaption);
        return result;
    }
    // The watcher of the previous launch must have packed that game's files.
    { std::lock_guard previousWatcher(signals.SaveWatchLock); }
    // A run through DOSBox that never ended may have left save files under a short alias.
    undoInterruptedSwap(dosNameJournalPath(app.programFolder));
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
    const std::string setAside = setAsideScreenshots(saveFolder);
    const SaveStateHistory files(saveFolder, game.fileName);
    unpackSaveArchive(files);
    const int slots =
        std::clamp(int(effectiveOptions(game, app.defaultOptions()).saveSlots), 0, kMaxSaveSlots);
    files.shiftBeforeRun(slots);

    {
        // Cleared, and the preview resumed, once the new snapshots are in place.
        BusyPeriod busy(signals);
        RunNames names = services.runner.prepareNames(saveFolder, game.fileName);
        SaveWatchInputs watch{saveFolder, game.fileName, slots};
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
