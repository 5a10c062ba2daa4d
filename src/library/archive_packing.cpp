#include "library/archive_packing.h"

#include <chrono>

#include "platform/file_system.h"

namespace qvr {

namespace {

// How often a wait for an archive lets the window repaint.
constexpr auto kKeepAliveInterval = std::chrono::milliseconds(30);

}  // namespace

PackingOutcome packArchive(const PlannedArchive& archive) {
    PackingOutcome outcome;
    // An archive is only ever made anew: one that has appeared since the plan stays as it is.
    if (platform::resolvePath(archive.target)) {
        outcome.archiveAppeared = true;
        return outcome;
    }
    std::vector<ArchiveMember> members;
    for (const PackedFile& file : archive.files) members.push_back({file.path, file.entryName});
    outcome.written = writeVerifiedArchive(archive.target, members, platform::Replace::never);
    // Its name can also be taken while the archive is being written.
    if (outcome.written == ArchiveWriteResult::replaceFailed &&
        platform::resolvePath(archive.target))
        outcome.archiveAppeared = true;
    if (!outcome.packed()) return outcome;
    deletePackedSources(members);
    outcome.files = int(members.size());
    for (const ArchiveMember& member : members) outcome.bytesPacked += member.size;
    outcome.bytesInArchive = platform::fileSize(archive.target).value_or(0);
    return outcome;
}

PackingWorkers::PackingWorkers(int threads) {
    threads_.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this](std::stop_token stop) { work(stop); });
}

PackingWorkers::~PackingWorkers() {
    for (auto& thread : threads_) thread.request_stop();
}

void PackingWorkers::submit(PlannedArchive archive) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(submitted_++, std::move(archive));
    }
    workToDo_.notify_one();
}

PackingOutcome PackingWorkers::next(const std::function<void()>& whileWaiting) {
    std::unique_lock lock(mutex_);
    const uint64_t wanted = taken_++;
    auto keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
    for (;;) {
        auto done = outcomes_.find(wanted);
        if (done != outcomes_.end()) {
            Outcome outcome = std::move(done->second);
            outcomes_.erase(done);
            if (outcome.failure) std::rethrow_exception(outcome.failure);
            return outcome.packing;
        }
        outcomeReady_.wait_until(lock, keepAliveDue);
        if (std::chrono::steady_clock::now() >= keepAliveDue) {
            lock.unlock();
            whileWaiting();
            lock.lock();
            keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
        }
    }
}

void PackingWorkers::work(std::stop_token stop) {
    for (;;) {
        std::unique_lock lock(mutex_);
        // Archives already handed over are packed even when the stop is asked.
        if (!workToDo_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
        auto [number, archive] = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Outcome outcome;
        try {
            outcome.packing = packArchive(archive);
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
