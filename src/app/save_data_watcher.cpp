#include "app/save_data_watcher.h"

#include <semaphore>
#include <vector>

#include "app/game_file_names.h"
#include "app/save_state_history.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

using FileTime = std::optional<std::filesystem::file_time_type>;

// The full last-write time: two states saved within the same second (or the same two-second
// step of a DOS time) still differ here.
FileTime fullFileTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// Every file of the game in the save folder except archives, in the order the folder lists
// them.
std::vector<ArchiveMember> saveFilesToPack(const SaveStateHistory& files) {
    std::vector<ArchiveMember> members;
    // Only the game's names are looked at further: the stem's own "*" or "?" only widen this.
    for (const platform::DirEntry& entry :
         platform::findFiles(files.folder(), files.stem() + ".*")) {
        if (entry.isFolder || !isGameFile(entry.name, files.stem()) ||
            nameContains(entry.name, ".ZIP"))
            continue;
        members.push_back({platform::joinPath(files.folder(), entry.name), entry.name});
    }
    return members;
}

SaveWatchResult packSaveFiles(const SaveStateHistory& files) {
    SaveWatchResult result;
    std::vector<ArchiveMember> members = saveFilesToPack(files);
    if (members.empty()) return result;
    result.archive = writeVerifiedArchive(files.archivePath(), members);
    if (result.archive != ArchiveWriteResult::written) {
        result.packing = SavePackResult::keptLoose;
        return result;
    }
    deletePackedSources(members);
    result.packing = SavePackResult::packed;
    return result;
}

}  // namespace

SaveDataWatcher::SaveDataWatcher(SharedSignals& signals) : signals_(signals) {}

SaveDataWatcher::~SaveDataWatcher() { wait(); }

void SaveDataWatcher::start(SaveWatchInputs inputs) {
    wait();
    {
        std::lock_guard lock(resultLock_);
        result_.reset();
    }
    std::binary_semaphore holdsLock(0);
    thread_ = std::jthread([this, &holdsLock, inputs = std::move(inputs)](std::stop_token stop) {
        // Held until the thread ends: a new launch and the shutdown wait for it.
        std::lock_guard watching(signals_.SaveWatchLock);
        holdsLock.release();
        watch(stop, inputs);
    });
    holdsLock.acquire();
}

void SaveDataWatcher::runEnded() {
    if (thread_.joinable()) thread_.request_stop();
}

std::optional<SaveWatchResult> SaveDataWatcher::wait() {
    if (thread_.joinable()) {
        // The run has ended by now whoever waits: no reason to sleep out the poll interval.
        thread_.request_stop();
        thread_.join();
    }
    std::lock_guard lock(resultLock_);
    return result_;
}

void SaveDataWatcher::watch(std::stop_token stop, const SaveWatchInputs& inputs) {
    const SaveStateHistory files(inputs.saveFolder, inputs.fileName);
    const SaveStateHistory running(
        inputs.saveFolder, inputs.runFileName.empty() ? inputs.fileName : inputs.runFileName);
    const int slots = inputs.saveSlots;
    FileTime last = fullFileTime(running.statePath());
    int pushed = 0;
    for (;;) {
        {
            std::unique_lock lock(resultLock_);
            wake_.wait_for(lock, stop, inputs.pollInterval, [] { return false; });
        }
        // Read before the look below, so that the last look always follows the end of the run
        // and a state saved just before the emulator ended is not missed.
        const bool stillRunning = signals_.BusyFlag && !stop.stop_requested();
        if (slots > 0) {
            const FileTime now = fullFileTime(running.statePath());
            if (now && now != last) {
                running.pushNewState(slots);
                last = now;
                ++pushed;
            }
        }
        if (!stillRunning) break;
    }
    if (inputs.restoreNames) inputs.restoreNames();
    if (slots > 0) files.moveDown();
    SaveWatchResult result;
    if (inputs.pack)
        result = packSaveFiles(files);
    else
        result.packing = SavePackResult::heldBack;
    result.statesPushed = pushed;
    std::lock_guard lock(resultLock_);
    result_ = result;
}

}  // namespace qvr
