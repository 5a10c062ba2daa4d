// The worker pool of the scan and of compression: outcomes in the order the jobs were handed
// over, whatever order the threads finish them in; failures thrown where they are taken back;
// the caller kept alive while it waits; nothing handed over lost when the pool goes.
#include "library/ordered_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qvr::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kGiveUp = 20s;  // a wait that never ends is a failure, not a hung test
constexpr int kFailing = 2;
constexpr int kJobs = 6;

// Job 0 finishes only after every later job has finished, so the threads hand the outcomes in
// out of order; job kFailing throws.
class LateFirstJob {
public:
    std::string run(int job) {
        std::unique_lock lock(mutex_);
        if (job == 0) {
            if (!changed_.wait_for(lock, kGiveUp, [this] { return finished_.size() == kJobs - 1; }))
                return "gave up";
        }
        finished_.push_back(job);
        changed_.notify_all();
        if (job == kFailing) throw std::runtime_error("job " + std::to_string(job));
        return "outcome " + std::to_string(job);
    }
    std::vector<int> finishOrder() {
        std::lock_guard lock(mutex_);
        return finished_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> finished_;
};

TEST(OrderedWorkersTest, OutcomesAndFailuresComeBackInTheOrderHandedOver) {
    LateFirstJob jobs;
    std::vector<std::string> taken;
    {
        OrderedWorkers<int, std::string> workers(
            3, [&] { return [&](const int& job) { return jobs.run(job); }; });
        for (int job = 0; job < kJobs; ++job) workers.submit(job);
        EXPECT_EQ(workers.outstanding(), kJobs);
        for (int job = 0; job < kJobs; ++job) {
            try {
                taken.push_back(workers.next([] {}));
            } catch (const std::runtime_error& failure) {
                taken.push_back(std::string("thrown: ") + failure.what());
            }
        }
        EXPECT_EQ(workers.outstanding(), 0);
    }
    EXPECT_EQ(jobs.finishOrder().back(), 0);
    EXPECT_EQ(taken, (std::vector<std::string>{"outcome 0", "outcome 1", "thrown: job 2",
                                               "outcome 3", "outcome 4", "outcome 5"}));
}

TEST(OrderedWorkersTest, EachThreadHasAJobFunctionOfItsOwn) {
    // The job functions keep a count between jobs without a lock, as an examiner keeps its
    // buffer: one shared by the threads would be a race (the sanitizer build sees it).
    std::atomic<int> made = 0;
    int firstJobs = 0;
    {
        OrderedWorkers<int, int> workers(2, [&] {
            ++made;
            return [count = 0](const int&) mutable { return ++count; };
        });
        for (int job = 0; job < 50; ++job) workers.submit(job);
        for (int job = 0; job < 50; ++job)
            if (workers.next([] {}) == 1) ++firstJobs;  // a thread's first job
    }
    EXPECT_EQ(made, 2);
    EXPECT_GE(firstJobs, 1);
    EXPECT_LE(firstJobs, 2);
}

TEST(OrderedWorkersTest, TheCallerIsKeptAliveOnItsOwnThreadWhileItWaits) {
    std::mutex mutex;
    std::condition_variable keptAlive;
    int keepAlives = 0;
    std::atomic<bool> onCallersThread = true;
    const auto caller = std::this_thread::get_id();
    OrderedWorkers<int, bool> workers(2, [&] {
        return [&](const int&) {
            // Done only once the caller has been kept alive a few times meanwhile.
            std::unique_lock lock(mutex);
            return keptAlive.wait_for(lock, kGiveUp, [&] { return keepAlives >= 3; });
        };
    });
    workers.submit(0);
    const bool done = workers.next([&] {
        if (std::this_thread::get_id() != caller) onCallersThread = false;
        {
            std::lock_guard lock(mutex);
            ++keepAlives;
        }
        keptAlive.notify_all();
    });
    EXPECT_TRUE(done);
    EXPECT_TRUE(onCallersThread);
}

TEST(OrderedWorkersTest, JobsHandedOverAreAllCarriedOutWhenThePoolGoesWithoutTakingThem) {
    std::latch firstMayEnd(1);
    std::atomic<int> carriedOut = 0;
    {
        OrderedWorkers<int, int> workers(1, [&] {
            return [&](const int& job) {
                if (job == 0) firstMayEnd.wait();
                return ++carriedOut;
            };
        });
        for (int job = 0; job < 20; ++job) workers.submit(job);
        // The one thread is held in the first job: the other nineteen are still queued as the
        // pool goes.
        firstMayEnd.count_down();
    }
    EXPECT_EQ(carriedOut, 20);
}

}  // namespace
}  // namespace qvr::test
