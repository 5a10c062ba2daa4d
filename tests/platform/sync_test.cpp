/*
 * Tests Signal, which holds a single pending release that tryTake and waitFor consume, and
 * waitForEither, which reports which of two signals it took or that it timed out.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>

#include <thread>

namespace qvr::platform {
namespace {

using namespace std::chrono_literals;

// Two releases before any take leave just one, so the first tryTake consumes it and both the
// second take and a 1 ms wait find nothing.
TEST(Signal, HoldsAtMostOneRelease) {
    Signal signal;
    signal.release();
    signal.release();
    EXPECT_TRUE(signal.tryTake());
    EXPECT_FALSE(signal.tryTake());
    EXPECT_FALSE(signal.waitFor(1ms));
}

// Both are pending before the wait, so the result follows argument order rather than release
// order: selection was released first, yet stop, the first argument, wins.
TEST(WaitForEither, TheFirstWinsWhenBothAreReleased) {
    Signal stop, selection;
    selection.release();
    stop.release();
    EXPECT_EQ(waitForEither(stop, selection, 1s), WaitResult::first);
    // The other release is kept for the next wait.
    EXPECT_EQ(waitForEither(stop, selection, 1s), WaitResult::second);
    EXPECT_EQ(waitForEither(stop, selection, 10ms), WaitResult::timeout);
}

TEST(WaitForEither, WakesOnAReleaseFromAnotherThread) {
    Signal stop, selection;
    for (Signal* released : {&stop, &selection}) {
        std::jthread releaser([released] {
            std::this_thread::sleep_for(20ms);
            released->release();
        });
        // Each pass releases one signal from another thread after 20 ms, and the 10 s limit only
        // bounds the wait.
        const WaitResult woken = waitForEither(stop, selection, 10s);
        EXPECT_EQ(woken, released == &stop ? WaitResult::first : WaitResult::second);
    }
}

}  // namespace
}  // namespace qvr::platform
