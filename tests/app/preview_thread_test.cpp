/*
 * Drives the preview thread through PreviewRig with in-memory snapshots and checks three things in
 * order: the pictures shown, the files asked for, and the steps taken (waiting, a wait running
 * out, parking). Each test adds snapshots named after a game, hands over a selection, starts the
 * thread with a wait and reads the record back. A one-hour wait means any picture that still comes
 * was caused by a selection or a stop. Short waits let the slideshow run on its own. The last test
 * checks how PreviewSettings is derived from the app settings.
 */
#include "app/preview_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "preview_fixture.h"

namespace qvr {
namespace {

using namespace std::chrono_literals;
using test::kNoSnapshot;
using test::kParked;
using test::kWaiting;
using test::kWaitRanOut;
using test::PreviewRig;

// Takes at most `count` leading elements. Clamping to the size makes a record that is too short
// compare unequal instead of reading past its end; for example firstOf({1, 2}, 5) gives {1, 2}.
template <class T>
std::vector<T> firstOf(const std::vector<T>& all, size_t count) {
    return std::vector<T>(all.begin(), all.begin() + std::ptrdiff_t(std::min(count, all.size())));
}

TEST(PreviewThread, SnapshotsFollowEachOtherAndWrapRoundWithoutAnExtraWait) {
    PreviewRig rig;
    rig.files.add("SNAP/HERO_1.PNG", 1);  // names match without regard to case
    rig.files.add("SNAP/hero_2.png", 2);
    rig.select("Hero.smc");
    rig.start(250ms);

    ASSERT_TRUE(rig.waitForShown(5));
    EXPECT_EQ(firstOf(rig.marks(), 5), (std::vector<int>{1, 2, 1, 2, 1}));
    // The thread asks for _1 and _2, then for the missing _3, and goes straight back to _1. The
    // queried names take their case from the selection "Hero.smc", not from the stored files.
    EXPECT_EQ(firstOf(rig.files.queried(), 4),
              (std::vector<std::string>{"SNAP/Hero_1.png", "SNAP/Hero_2.png", "SNAP/Hero_3.png",
                                        "SNAP/Hero_1.png"}));
    // One wait runs out between two pictures; after _2 the missing _3 sends the show back to _1
    // at once, not after a second wait.
    std::vector<int> ranOutBetween;
    // Counts the waits that ran out before each repaint. A mark of zero or more, or kNoSnapshot,
    // is a repaint; the step codes are the other negatives.
    int ranOut = 0;
    for (int entry : rig.recorded()) {
        if (entry == kWaitRanOut) ++ranOut;
        if (entry >= 0 || entry == kNoSnapshot) {
            ranOutBetween.push_back(ranOut);
            ranOut = 0;
        }
    }
    // The first picture comes with no wait before it. Each later one follows exactly one wait that
    // ran out, including the wrap from _2 back to _1.
    EXPECT_EQ(firstOf(ranOutBetween, 5), (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(rig.stopAndWaitForEnd());
}

struct RestCase {
    const char* name;
    std::vector<std::pair<std::string, int>> snapshots;
    std::vector<int> shown;
    std::vector<std::string> queried;
};

// Many waits pass; the slideshow has come to rest and looks for nothing more.
TEST(PreviewThread, ComesToRestWithOneSnapshotAGapAtTwoOrNone) {
    // Each case ends with one picture. A lone _1 is shown once after _2 is found missing. A _3
    // behind a missing _2 is never asked for. With no snapshots only _1 is asked for and the
    // no-snapshot picture is shown.
    const RestCase cases[] = {
        {"one snapshot", {{"SNAP/Hero_1.png", 1}}, {1}, {"SNAP/Hero_1.png", "SNAP/Hero_2.png"}},
        {"gap at two",
         {{"SNAP/Hero_1.png", 1}, {"SNAP/Hero_3.png", 3}},
         {1},
         {"SNAP/Hero_1.png", "SNAP/Hero_2.png"}},
        {"none", {}, {kNoSnapshot}, {"SNAP/Hero_1.png"}},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewRig rig;
        for (const auto& [path, mark] : c.snapshots) rig.files.add(path, mark);
        rig.select("Hero.smc");
        rig.start(20ms);
        ASSERT_TRUE(rig.waitForShown(1));
        // Ten 20ms waits running out with nothing more shown or asked for show that the slideshow
        // is at rest, not just slow.
        ASSERT_TRUE(rig.waitForSteps(kWaitRanOut, 10));
        EXPECT_EQ(rig.marks(), c.shown);
        EXPECT_EQ(rig.files.queried(), c.queried);
        EXPECT_TRUE(rig.stopAndWaitForEnd());
    }
}

TEST(PreviewThread, ASnapshotThatDoesNotDecodeShowsTheNoSnapshotPictureInItsTurn) {
    PreviewRig rig;
    rig.files.add("SNAP/Hero_1.png", 1);
    // A negative mark makes load fail. So _2 shows the no-snapshot picture in its turn, and the
    // show still goes back to _1.
    rig.files.add("SNAP/Hero_2.png", -1);
    rig.select("Hero.smc");
    rig.start(20ms);
    ASSERT_TRUE(rig.waitForShown(4));
    EXPECT_EQ(firstOf(rig.marks(), 4), (std::vector<int>{1, kNoSnapshot, 1, kNoSnapshot}));
}

TEST(PreviewThread, ANewSelectionShowsItsFirstSnapshotAtOnce) {
    PreviewRig rig;
    rig.files.add("SNAP/Hero_1.png", 1);
    rig.files.add("SNAP/Hero_2.png", 2);
    rig.files.add("SNAP/Other_1.png", 11);
    rig.select("Hero.smc");
    // With a one-hour wait, the second picture can only come from the new selection, not from the
    // slideshow moving on.
    rig.start(1h);
    ASSERT_TRUE(rig.waitForShown(1));

    rig.select("Other.sfc");
    ASSERT_TRUE(rig.waitForShown(2));
    EXPECT_EQ(rig.marks(), (std::vector<int>{1, 11}));
    EXPECT_TRUE(rig.stopAndWaitForEnd());
}

TEST(PreviewThread, TheNoSnapshotPictureIsNotShownTwiceInARow) {
    PreviewRig rig;
    rig.files.add("SNAP/Third_1.png", 3);
    rig.select("First.smc");
    rig.start(1h);
    ASSERT_TRUE(rig.waitForShown(1));
    rig.select("Second.smc");
    // Second has no snapshots either, so it adds no repaint and marks holds exactly two entries.
    rig.select("Third.smc");  // only a game with a snapshot changes the picture again
    ASSERT_TRUE(rig.waitForShown(2));
    EXPECT_EQ(rig.marks(), (std::vector<int>{kNoSnapshot, 3}));
}

TEST(PreviewThread, LooksForTheConfiguredTypeAndKeepsDotsBeforeTheExtension) {
    PreviewRig rig;
    rig.files.add("SNAP/Super.Hero_1.JPG", 1);
    rig.select("Super.Hero.smc");
    rig.start(1h, 3, SnapImageType::jpg);
    ASSERT_TRUE(rig.waitForShown(1));
    EXPECT_EQ(rig.marks(), std::vector<int>{1});
    // Only the game's last extension is dropped, and the configured type gives a lower-case suffix
    // whatever case the stored file has.
    EXPECT_EQ(rig.files.queried().front(), "SNAP/Super.Hero_1.jpg");
}

TEST(PreviewThread, ParkedWhileBusyAndStartsAgainFromOneWithNewSnapshots) {
    PreviewRig rig;
    rig.files.add("SNAP/Hero_1.png", 1);
    rig.select("Hero.smc");
    rig.start(20ms);
    ASSERT_TRUE(rig.waitForShown(1));  // a single snapshot: at rest

    {
        // While this BusyPeriod lives, releasing the selection with nothing new handed over makes
        // the thread record the parked step.
        BusyPeriod busy(rig.signals);
        rig.signals.SelectionSignal.release();  // as a scan does, so it parks at once
        ASSERT_TRUE(rig.waitForSteps(kParked, 1));
        // While parked, a run leaves a second snapshot and another game is selected.
        rig.files.add("SNAP/Hero_2.png", 2);
        rig.files.add("SNAP/Other_1.png", 11);
        rig.files.add("SNAP/Other_2.png", 12);
        // Handed over without releasing the signal, so nothing is shown until the busy period ends
        // at the close of the block.
        rig.select("Other.smc", false);
        EXPECT_EQ(rig.marks(), std::vector<int>{1});
    }
    ASSERT_TRUE(rig.waitForShown(3));
    // After the busy period the thread starts Other from _1 and goes on to _2; it does not
    // continue Hero's show.
    EXPECT_EQ(firstOf(rig.marks(), 3), (std::vector<int>{1, 11, 12}));
    EXPECT_TRUE(rig.stopAndWaitForEnd());
}

TEST(PreviewThread, ClosingEndsItWithinOneWaitWhateverItIsDoing) {
    enum class State { emptyLibrary, resting, inTheShow, parked };
    // Every state uses a one-hour wait, so only the stop signal can end the thread within the
    // test's timeout.
    for (State state : {State::emptyLibrary, State::resting, State::inTheShow, State::parked}) {
        SCOPED_TRACE(int(state));
        PreviewRig rig;
        rig.files.add("SNAP/Hero_1.png", 1);
        if (state == State::inTheShow) rig.files.add("SNAP/Hero_2.png", 2);
        rig.select("Hero.smc");
        std::optional<BusyPeriod> busy;
        // Busy, with a selection released before start, so the thread's first recorded step is
        // parking.
        if (state == State::parked) {
            busy.emplace(rig.signals);
            rig.signals.SelectionSignal.release();
        }
        rig.start(1h, state == State::emptyLibrary ? 0 : 1);
        if (state == State::resting || state == State::inTheShow) {
            ASSERT_TRUE(rig.waitForShown(1));
        }
        ASSERT_TRUE(rig.waitForSteps(state == State::parked ? kParked : kWaiting, 1));
        EXPECT_TRUE(rig.stopAndWaitForEnd());
    }
}

TEST(PreviewThread, StopWinsOverASelectionReleasedWithIt) {
    PreviewRig rig;
    rig.files.add("SNAP/Hero_1.png", 1);
    rig.files.add("SNAP/Other_1.png", 11);
    rig.select("Hero.smc");
    // Both are released while the thread is busy asking for the first repaint, so its next wait
    // finds them together.
    rig.duringRepaint = [&] {
        // Cleared first, so the handover and stop below happen on the first repaint only.
        rig.duringRepaint = nullptr;
        rig.select("Other.smc");
        rig.signals.StopPreviewSignal.release();
    };
    rig.start(1h);
    // The selection and the stop reach the thread together. It ends without ever showing Other_1,
    // mark 11.
    EXPECT_TRUE(rig.signals.PreviewEndedSignal.waitFor(60s));
    EXPECT_EQ(rig.marks(), std::vector<int>{1});
}

// The user interface changes the selection as fast as it can, with busy periods and settings
// changes in between; the thread keeps up and ends on request. Run under ThreadSanitizer too.
TEST(PreviewThread, KeepsUpWithRapidSelectionChangesAndBusyPeriods) {
    PreviewRig rig;
    const std::vector<std::string> games = {"A.smc", "B.smc", "C.smc", "D.smc"};
    // Four games with three snapshots each. Snapshot n of game g is marked 10*g + n, named from
    // the game's first letter: A gives 1..3, B 11..13, C 21..23, D 31..33.
    for (size_t g = 0; g < games.size(); ++g)
        for (int n = 1; n <= 3; ++n)
            rig.files.add("SNAP/" + games[g].substr(0, 1) + "_" + std::to_string(n) + ".png",
                          int(10 * g) + n);
    rig.start(1ms, 4);
    // A fixed seed gives every run the same sequence of selections.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        // When random() % 8 is zero, about one time in eight, the name is handed over without
        // releasing the signal.
        rig.select(games[random() % games.size()], random() % 8 != 0);
        // Every 500th step wraps one more selection in a busy period.
        if (i % 500 == 0) {
            BusyPeriod busy(rig.signals);
            rig.select(games[random() % games.size()]);
        }
        if (i % 700 == 0) rig.thread.setSettings({"SNAP", SnapImageType::png, 1ms});
        if (i % 900 == 0) rig.thread.setGameCount(int32_t(i % 2) * 4);
        if (i % 64 == 0) std::this_thread::yield();
    }
    // Three snapshots and a one-hour wait are restored before the last selection, so the thread
    // settles after D_1 instead of moving on.
    rig.thread.setGameCount(4);
    rig.thread.setSettings({"SNAP", SnapImageType::png, 1h});

    // The last selection is shown from its first snapshot, and then the thread waits: the
    // settings it reads after showing it give it the long wait.
    const auto before = std::ptrdiff_t(rig.recorded().size());
    // before marks where the record stood, so the search below finds this 31 and a later waiting
    // step, not an earlier show of D.
    rig.select("D.smc");
    ASSERT_TRUE(rig.waitFor([&](const std::vector<int>& all) {
        const auto shown31 = std::find(all.begin() + before, all.end(), 31);
        return shown31 != all.end() && std::find(shown31, all.end(), kWaiting) != all.end();
    }));
    EXPECT_EQ(rig.marks().back(), 31);
    EXPECT_TRUE(rig.stopAndWaitForEnd());
}

// A relative folder is joined to programFolder and an absolute one is kept. The delay in seconds
// is held to 1..30: 0 gives 1s and 200 gives 30s. The image type passes through unchanged.
TEST(PreviewSettings, ARelativeFolderLiesInTheProgramFolderAndTheDelayStaysInRange) {
    AppState app;
    app.programFolder = "/home/player";
    app.settings().snapImageType = SnapImageType::pcx;
    const std::tuple<const char*, int, const char*, std::chrono::milliseconds> cases[] = {
        {"SNAP", 4, "/home/player/SNAP", 4s},
        {"/data/snaps", 30, "/data/snaps", 30s},
        {"SNAP", 0, "/home/player/SNAP", 1s},
        {"SNAP", 200, "/home/player/SNAP", 30s},
    };
    for (const auto& [folder, delay, expectedFolder, expectedWait] : cases) {
        app.settings().snapshotPath = folder;
        app.settings().slideshowDelay = uint8_t(delay);
        const PreviewSettings settings = previewSettingsOf(app);
        EXPECT_EQ(settings.snapshotFolder, expectedFolder);
        EXPECT_EQ(settings.wait, expectedWait);
        EXPECT_EQ(settings.snapImageType, SnapImageType::pcx);
    }
}

}  // namespace
}  // namespace qvr
