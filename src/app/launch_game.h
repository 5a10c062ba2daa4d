#pragma once
// Launch and return: the selected game is played in the emulator, and everything around the
// run is taken care of: the ROM is found, the save archive unpacked, the save-state history
// shifted, earlier emulator screenshots set aside, the emulator started and waited for, its new
// screenshots turned into numbered snapshots, settings changed inside the emulator learned as
// the game's own options, and the general settings restored. A save-data watcher packs the
// save files afterwards. The window and qvrtool share this sequence; it touches no widget.
#include <string>

#include "app/app_state.h"
#include "model/user_interaction.h"

namespace qvr {

class EmulatorRunner;
class SaveDataWatcher;
struct RomInfo;

inline constexpr char kNoGameSelectedMessage[] = "You have not selected a game!";
inline constexpr char kNoGameSelectedCaption[] = "No game selected!";
inline constexpr char kRomNotFoundSuffix[] = "\ncould not be found!";  // after the ROM path
inline constexpr char kRomNotFoundCaption[] = "Rom not found!";
// When the program that runs the emulator (Wine, DOSBox) is missing, or cannot pass it what it
// needs: the text says which and what to do.
inline constexpr char kEmulatorNotStartedCaption[] = "Emulator not started!";
// One launch at a time plays from a save folder: another launch's save states and screenshots
// would be taken for this one's, or lost.
inline constexpr char kSaveFolderBusyCaption[] = "Game already running!";
// A save folder that holds the game's ROM (or another of the same stem) would take the ROM for
// a save file, and the save archive would take the name of a ROM archive.
inline constexpr char kRomInSaveFolderCaption[] = "Invalid Save path";
// When the game's save archive could not be unpacked whole.
inline constexpr char kSaveArchiveCaption[] = "Save Archive Error!";

// The selected item of the game list; `game` is null when nothing is selected.
struct LaunchSelection {
    int index = -1;
    const RomInfo* game = nullptr;  // a record of the state's library (the list shows it read-only)
};

// Keeps the window painted while the emulator runs, taking no input meanwhile.
class LaunchWaiter {
public:
    virtual ~LaunchWaiter() = default;
    // Called every few tens of milliseconds while the emulator runs: process paint events only.
    virtual void keepAlive() {}
};

// What a launch asks of its caller. The runner comes from
// makeEmulatorRunner(app.emulator, app.programFolder);
// the watcher lives as long as the window (or the command) and outlives each launch.
struct LaunchServices {
    MessageSink& messages;
    EmulatorRunner& runner;
    LaunchWaiter& waiter;
    SaveDataWatcher& watcher;
};

enum class LaunchOutcome {
    noGameSelected,          // message shown; nothing else happened
    romNotFound,             // message shown; nothing else happened
    saveFolderBusy,          // another launch plays from the save folder: message shown; nothing
                             // else happened
    romInSaveFolder,         // the save folder holds a ROM by the name of the game's save files:
                             // message shown; nothing else happened
    emulatorNotStarted,      // the steps after the run ran at once; or, when the runner's program
                             // is missing or the general settings could not be recorded, its
                             // message was shown and nothing else happened
    played,                  // the emulator ran and ended
    saveArchiveNotUnpacked,  // the save folder took no more of the save archive: what was
                             // unpacked is removed, the archive is as it was, a message says
                             // why, and the emulator was not started
};

// What became of the game's save archive before the run.
enum class SaveArchiveUnpack {
    unpacked,     // unpacked whole, or there was none
    setAside,     // damaged: moved to `damagedArchive`, never to be replaced; the game ran with
                  // the files that could be read (a message said so)
    damagedKept,  // damaged, and it could not be moved aside: the save files were not packed
                  // after the run, so the archive stays as it is (a message said so)
    notUnpacked,  // see LaunchOutcome::saveArchiveNotUnpacked
};

struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::noGameSelected;
    int exitCode = 0;                 // the emulator's, when played
    int snapshotsConverted = 0;       // new snapshots written to the snapshot folder
    int screenshotsNotConverted = 0;  // new emulator screenshots left in the save folder
    int pendingConverted = 0;     // screenshots of earlier runs converted now (their snapshot could
                                  // not be written then)
    bool optionsLearned = false;  // the game's own options were changed and qvr.dat saved
    bool librarySaved = false;    // that save succeeded
    SaveArchiveUnpack saveArchive = SaveArchiveUnpack::unpacked;
    std::string damagedArchive;  // where a damaged save archive was set aside
    std::string problem;         // the cause, when the archive was not unpacked or not set aside
};

// The launch of the selected game. Runs on the caller's thread and returns after the emulator
// has ended, its screenshots are converted and the general settings restored; the watcher
// started here may still be packing (wait for it through the watcher's `wait()`).
// Folders stored relative in the settings are taken relative to the program folder.
LaunchResult launchGame(AppState& app, SharedSignals& signals, const LaunchSelection& selection,
                        const LaunchServices& services);

}  // namespace qvr
