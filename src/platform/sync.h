#pragma once
// The synchronisation objects shared by the user-interface thread, the preview thread and the
// save-data watcher: a semaphore of maximum count 1, and a wait on two of them where the first
// wins when both are signalled.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qvr::platform {

class Signal {
public:
    // Releases the semaphore once; a second release before a wait keeps the count at 1.
    void release() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }
    // True when the signal was taken before the timeout.
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
        signalled_ = false;
        return true;
    }
    bool tryTake() {
        std::lock_guard lock(mutex_);
        bool was = signalled_;
        signalled_ = false;
        return was;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

}  // namespace qvr::platform
