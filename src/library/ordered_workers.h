#pragma once
// A few worker threads that carry out jobs handed to them and give the outcomes back in the
// order the jobs were handed over, however the threads finish them. The caller takes each
// outcome back on its own thread, which stays responsive meanwhile: while an outcome is not
// ready a keep-alive (the window's repaint) runs every few hundredths of a second. An exception
// a job throws is thrown again where its outcome is taken back.
//
// At destruction the threads are asked to stop, but every job already handed over is still
// carried out (an archive half written would be lost work, an examination is short); then the
// threads are joined.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace qvr {

template <typename Job, typename Outcome>
class OrderedWorkers {
public:
    using Work = std::function<Outcome(const Job& job)>;

    // `makeWork` is called once for each thread: the job function it returns is that thread's
    // alone, so whatever it keeps between jobs (a working buffer) is never shared.
    OrderedWorkers(int threads, const std::function<Work()>& makeWork) {
        threads_.reserve(size_t(threads));
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back(
                [this, work = makeWork()](std::stop_token stop) mutable { run(stop, work); });
    }
    ~OrderedWorkers() {
        // All are asked first, so that they end together rather than one after the other.
        for (auto& thread : threads_) thread.request_stop();
    }
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    void submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back(submitted_++, std::move(job));
        }
        workToDo_.notify_one();
    }

    // Jobs handed over whose outcome has not been taken back. Only the caller's thread changes
    // the counts, so it reads them without the lock.
    int outstanding() const { return int(submitted_ - taken_); }

    // The outcome of the oldest job not yet taken back. While it is not ready `whileWaiting`
    // runs every few hundredths of a second on the calling thread.
    Outcome next(const std::function<void()>& whileWaiting) {
        std::unique_lock lock(mutex_);
        const uint64_t wanted = taken_++;
        auto keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
        for (;;) {
            auto done = finished_.find(wanted);
            if (done != finished_.end()) {
                Finished finished = std::move(done->second);
                finished_.erase(done);
                lock.unlock();
                if (auto* failure = std::get_if<std::exception_ptr>(&finished))
                    std::rethrow_exception(*failure);
                return std::move(std::get<Outcome>(finished));
            }
            // Later jobs finishing must not keep the window from painting.
            outcomeReady_.wait_until(lock, keepAliveDue);
            if (std::chrono::steady_clock::now() >= keepAliveDue) {
                lock.unlock();
                whileWaiting();
                lock.lock();
                keepAliveDue = std::chrono::steady_clock::now() + kKeepAliveInterval;
            }
        }
    }

private:
    using Finished = std::variant<Outcome, std::exception_ptr>;

    static constexpr auto kKeepAliveInterval = std::chrono::milliseconds(30);

    static Finished carryOut(Work& work, const Job& job) {
        try {
            return work(job);
        } catch (...) {
            return std::current_exception();
        }
    }

    void run(std::stop_token stop, Work& work) {
        for (;;) {
            std::unique_lock lock(mutex_);
            // True while jobs are queued, even once the stop is asked: those are carried out.
            if (!workToDo_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            auto [number, job] = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Finished finished = carryOut(work, job);
            lock.lock();
            finished_.emplace(number, std::move(finished));
            lock.unlock();
            outcomeReady_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any workToDo_;
    std::condition_variable outcomeReady_;
    std::deque<std::pair<uint64_t, Job>> queue_;  // handed over, not yet started
    std::map<uint64_t, Finished> finished_;       // done, not yet taken back
    uint64_t submitted_ = 0;
    uint64_t taken_ = 0;
    // Last, so that the threads are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace qvr
