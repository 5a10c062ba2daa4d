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
    // The state as the run begins, taken here so that a state saved as soon as this returns
    // already counts as new.
    const FileTime last = fullFileTime(
        SaveStateHistory(inputs.saveFolder,
                         inputs.runFileName.empty() ? inputs.fileName : inputs.runFileName)
            .statePath());
    std::binary_semaphore holdsLock(0);
    thread_ =
        std::jthread([this, &holdsLock, last, inputs = std::move(inputs)](std::stop_token stop) {
            // Held until the thread ends: `wait()` waits for it.
            std::lock_guard watching(SaveWatchLock);
            holdsLock.release();
            watch(stop, inputs, last);
        });
    holdsLock.acquire();
}

void SaveDataWatcher::runEnded() {
    if (thread_.joinable()) thread_.request_stop();
}

void SaveDataWatcher::lookNow() {
    std::unique_lock lock(resultLock_);
    if (!thread_.joinable() || result_) return;
    const uint64_t asked = ++looksAsked_;
    wake_.notify_all();
    // A watcher that has ended its last look meanwhile has its result: nothing more to wait for.
    wake_.wait(lock, [&] { return looksDone_ >= asked || result_.has_value(); });
}

std::optional<SaveWatchResult> SaveDataWatcher::wait() {
    if (thread_.joinable()) {
        // The run has ended by now whoever waits: no reason to sleep out the poll interval.
        thread_.request_stop();
        { std::lock_guard packed(SaveWatchLock); }
        thread_.join();
    }
    std::lock_guard lock(resultLock_);
    return result_;
}

void SaveDataWatcher::watch(std::stop_token stop, const SaveWatchInputs& inputs, FileTime last) {
    const SaveStateHistory files(inputs.saveFolder, inputs.fileName);
    const SaveStateHistory running(
        inputs.saveFolder, inputs.runFileName.empty() ? inputs.fileName : inputs.runFileName);
    const int slots = inputs.saveSlots;
    int pushed = 0;
    // A state seen new once: the emulator may still be writing it.
    bool seenOnce = false;
    std::filesystem::file_time_type pending{};
    for (;;) {
        uint64_t asked = 0;
        {
            std::unique_lock lock(resultLock_);
            wake_.wait_for(lock, stop, inputs.pollInterval,
                           [this] { return looksAsked_ > looksDone_; });
            asked = looksAsked_;
        }
        // Read before the look below, so that the last look always follows the end of the run
        // and a state saved just before the emulator ended is not missed.
        const bool stillRunning = signals_.BusyFlag && !stop.stop_requested();
        if (slots > 0) {
            const FileTime now = fullFileTime(running.statePath());
            // A state is taken into the history once it stays the same from one look to the
            // next, or once the run has ended: a copy taken while the emulator writes it would
            // be cut short and would push a whole older state out of the history.
            if (now && now != last) {
                if ((seenOnce && *now == pending) || !stillRunning) {
                    running.pushNewState(slots);
                    last = now;
                    ++pushed;
                    seenOnce = false;
                } else {
                    seenOnce = true;
                    pending = *now;
                }
            }
        }
        {
            std::lock_guard lock(resultLock_);
            looksDone_ = asked;
        }
        wake_.notify_all();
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
    {
        std::lock_guard lock(resultLock_);
        result_ = result;
    }
    wake_.notify_all();
}

}  // namespace qvr
