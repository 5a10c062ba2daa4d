#pragma once
// The worker threads of one scan pass: each examines the files handed to it with an examiner
// of its own (its own working buffer), and the findings come back in the order the files were
// handed over. Created for a pass and joined at its end.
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

#include "library/item_findings.h"
#include "library/scan_item.h"

namespace qvr {

class ScanWorkers {
public:
    explicit ScanWorkers(int threads);
    // Stops the threads once the files they are examining are done, and joins them.
    ~ScanWorkers();
    ScanWorkers(const ScanWorkers&) = delete;
    ScanWorkers& operator=(const ScanWorkers&) = delete;

    // Hands a file to the threads.
    void submit(const ScanItem& item);
    // The findings of the oldest file handed over and not yet taken back. While they are not
    // ready `whileWaiting` runs every few hundredths of a second on the calling thread. An
    // exception the examination threw is thrown here.
    ItemFindings next(const std::function<void()>& whileWaiting);

private:
    struct Outcome {
        ItemFindings findings;
        std::exception_ptr failure;
    };

    void work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any workToDo_;
    std::condition_variable outcomeReady_;
    std::deque<std::pair<uint64_t, ScanItem>> queue_;  // handed over, not yet started
    std::map<uint64_t, Outcome> outcomes_;             // done, not yet taken back
    uint64_t submitted_ = 0;
    uint64_t taken_ = 0;
    // Last, so that the threads are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace qvr
