#pragma once
// Packing the planned archives on worker threads: deflating at level 9 is the slow part of
// compression, and archives of different games share no file, so several are written at once.
// Each is packed whole by one thread (written, read back, put in place, its files deleted) and
// the outcomes come back in the order the archives were handed over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "archive/verified_archive.h"
#include "library/compression_plan.h"

namespace qvr {

struct PackingOutcome {
    bool archiveAppeared = false;  // a file of the target's name appeared since the plan: not made
    ArchiveWriteResult written = ArchiveWriteResult::written;
    int files = 0;  // packed (and deleted unless changed meanwhile)
    uint64_t bytesPacked = 0;
    uint64_t bytesInArchive = 0;
    bool packed() const { return !archiveAppeared && written == ArchiveWriteResult::written; }
};

// Makes one planned archive anew and, once it reads back equal to its files, deletes them. A
// file changed since it was packed stays: it is newer than its copy in the archive.
PackingOutcome packArchive(const PlannedArchive& archive);

class PackingWorkers {
public:
    explicit PackingWorkers(int threads);
    // Lets the archives being written finish, and joins the threads.
    ~PackingWorkers();
    PackingWorkers(const PackingWorkers&) = delete;
    PackingWorkers& operator=(const PackingWorkers&) = delete;

    void submit(PlannedArchive archive);
    // Archives handed over whose outcome has not been taken back.
    int outstanding() const { return int(submitted_ - taken_); }
    // The outcome of the oldest archive not yet taken back; `whileWaiting` runs every few
    // hundredths of a second on the calling thread until it is ready.
    PackingOutcome next(const std::function<void()>& whileWaiting);

private:
    struct Outcome {
        PackingOutcome packing;
        std::exception_ptr failure;
    };

    void work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any workToDo_;
    std::condition_variable outcomeReady_;
    std::deque<std::pair<uint64_t, PlannedArchive>> queue_;
    std::map<uint64_t, Outcome> outcomes_;
    uint64_t submitted_ = 0;
    uint64_t taken_ = 0;
    // Last, so that the threads are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace qvr
