#pragma once
// The synchronisation objects shared by the user-interface thread, the preview thread and the
// save-data watcher: a semaphore of maximum count 1, and a wait on two of them where the first
// wins when both are signalled.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qvr::platform {

// Wakes a thread that waits on several signals at once.
class WakeUp {
public:
    void wake() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        changed_.notify_all();
    }
    // True when woken before the deadline; the wake-up is used up either way.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        const bool woken = changed_.wait_until(lock, deadline, [this] { return woken_; });
        woken_ = false;
        return woken;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
};

class Signal {
public:
    // Releases the semaphore once; a second release before a wait keeps the count at 1.
    void release() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
            if (watcher_) watcher_->wake();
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
    friend class SignalWatch;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
    WakeUp* watcher_ = nullptr;  // the one thread waiting on this and another signal, if any
};

// Points a signal's releases at a WakeUp for the life of the object.
class SignalWatch {
public:
    SignalWatch(Signal& signal, WakeUp& wakeUp) : signal_(signal) {
        std::lock_guard lock(signal_.mutex_);
        signal_.watcher_ = &wakeUp;
    }
    ~SignalWatch() {
        std::lock_guard lock(signal_.mutex_);
        signal_.watcher_ = nullptr;
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    Signal& signal_;
};

enum class WaitResult { first, second, timeout };

// Takes whichever of the two signals is released first; `first` wins when both are. One thread
// at a time may wait on a signal this way.
inline WaitResult waitForEither(Signal& first, Signal& second,
                                std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    WakeUp wakeUp;
    const SignalWatch watchFirst(first, wakeUp);
    const SignalWatch watchSecond(second, wakeUp);
    for (;;) {
        if (first.tryTake()) return WaitResult::first;
        if (second.tryTake()) return WaitResult::second;
        if (!wakeUp.waitUntil(deadline)) return WaitResult::timeout;
    }
}

// The same without a time limit.
inline WaitResult waitForEither(Signal& first, Signal& second) {
    return waitForEither(first, second, std::chrono::hours(24 * 365));
}

}  // namespace qvr::platform
