#include "library/scan_workers.h"

#include <chrono>

#include "library/item_examiner.h"

namespace qvr {

namespace {

// How often a wait for findings lets the window repaint.
constexpr auto kKeepAliveInterval = std::chrono::milliseconds(30);

}  // namespace

ScanWorkers::ScanWorkers(int threads) {
    threads_.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this](std::stop_token stop) { work(stop); });
}

ScanWorkers::~ScanWorkers() {
    // All are asked first, so that they end together rather than one after the other.
    for (auto& thread : threads_) thread.request_stop();
}

void ScanWorkers::submit(const ScanItem& item) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(submitted_++, item);
    }
    workToDo_.notify_one();
}

ItemFindings ScanWorkers::next(const std::function<void()>& whileWaiting) {
    std::unique_lock lock(mutex_);
    const uint64_t wanted = taken_++;
    auto keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
    for (;;) {
        auto done = outcomes_.find(wanted);
        if (done != outcomes_.end()) {
            Outcome outcome = std::move(done->second);
            outcomes_.erase(done);
            if (outcome.failure) std::rethrow_exception(outcome.failure);
            return std::move(outcome.findings);
        }
        // Other files finishing must not keep the window from painting.
        outcomeReady_.wait_until(lock, keepAliveDue);
        if (std::chrono::steady_clock::now() >= keepAliveDue) {
            lock.unlock();
            whileWaiting();
            lock.lock();
            keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
        }
    }
}

void ScanWorkers::work(std::stop_token stop) {
    ItemExaminer examiner;  // this thread's own, with its own working buffer
    for (;;) {
        std::unique_lock lock(mutex_);
        if (!workToDo_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
        auto [number, item] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Outcome outcome;
        try {
            outcome.findings = examiner.examine(item);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        lock.lock();
        outcomes_.emplace(number, std::move(outcome));
        lock.unlock();
        outcomeReady_.notify_one();
    }
}

}  // namespace qvr
