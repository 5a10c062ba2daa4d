#pragma once
// The save-data watcher of a launch: while the game runs it pushes every new save state into
// the game's history; after the run it moves the history down by one and packs the game's save
// files into its save archive. It outlives the launch: the user interface is usable again while
// it packs, and a new launch or the shutdown waits for it through `wait()`.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/app_state.h"
#include "archive/verified_archive.h"

namespace qvr {

// A copy of everything the watcher reads, taken when it starts; nothing else is shared with it
// but BusyFlag.
struct SaveWatchInputs {
    std::string saveFolder;  // absolute
    std::string fileName;    // the game's file name; its base names the save files
    int saveSlots = 0;       // N, the history files kept (0 to 10)
    std::chrono::milliseconds pollInterval{250};
    // The game's file name as the emulator knows it while it runs (empty: `fileName`): the
    // states it saves are taken into the history under that name, and `restoreNames`, called
    // after the last look, gives the files the game's own names back before the history moves
    // down and the files are packed.
    std::string runFileName{};
    std::function<void()> restoreNames{};
    // False when the save archive must not be replaced (a damaged one that could not be set
    // aside): the save files then stay loose.
    bool pack = true;
};

enum class SavePackResult {
    noSaveFiles,  // nothing to pack: the save folder and the old archive are as they were
    packed,       // the archive was made anew and the packed files deleted
    keptLoose,    // packing failed: every save file stays; the old archive is untouched, or
                  // with ArchiveWriteResult::notFlushed replaced by the new one
    heldBack,     // not attempted (SaveWatchInputs::pack): the save files stay loose
};

struct SaveWatchResult {
    SavePackResult packing = SavePackResult::noSaveFiles;
    ArchiveWriteResult archive = ArchiveWriteResult::written;  // why, when keptLoose
    int statesPushed = 0;  // new save states taken into the history while the game ran
};

class SaveDataWatcher {
public:
    explicit SaveDataWatcher(SharedSignals& signals);
    // Waits for a running watcher to finish packing.
    ~SaveDataWatcher();
    SaveDataWatcher(const SaveDataWatcher&) = delete;
    SaveDataWatcher& operator=(const SaveDataWatcher&) = delete;

    // Waits for the watcher of a previous launch, then starts one for `inputs`. Returns once the
    // new watcher holds SaveWatchLock, so a `wait()` from then on waits for it.
    // BusyFlag must already be set: the watcher polls while it is.
    void start(SaveWatchInputs inputs);
    // The run has ended and BusyFlag is clear: look at the save state one last time and go on
    // to packing now instead of at the end of the current poll interval.
    void runEnded();
    // Looks at the save state now instead of at the end of the current poll interval, and
    // returns once that look is done; the poll goes on as before. For a caller that knows a
    // state has just been saved. Nothing while no watcher runs.
    void lookNow();
    // The only way to wait for a watcher: returns once the current one has packed (the run must
    // have ended), with its result, or nullopt when none was started.
    std::optional<SaveWatchResult> wait();

private:
    void watch(std::stop_token stop, const SaveWatchInputs& inputs,
               std::optional<std::filesystem::file_time_type> last);

    SharedSignals& signals_;
    std::mutex SaveWatchLock;  // held by the watcher's thread for its whole run
    std::mutex resultLock_;
    std::condition_variable_any wake_;
    std::optional<SaveWatchResult> result_;  // under resultLock_
    // Looks asked for by `lookNow` and looks done, under resultLock_.
    uint64_t looksAsked_ = 0;
    uint64_t looksDone_ = 0;
    std::jthread thread_;
};

}  // namespace qvr
