#include "app/save_data_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_folder.h"

namespace qvr {
namespace {

using namespace std::chrono_literals;

// The history as a launch leaves it before the run with three slots (.zst = A, copied to .zs1),
// then the game saves E and F while it runs. The watcher polls only once an hour here: each
// look comes from `lookNow`, right after a save, so no save can slip between two looks.
TEST(SaveDataWatcher, TakesEveryStateSavedWhileTheGameRunsIntoTheHistory) {
    struct Case {
        const char* name;
        std::chrono::milliseconds gap;
    };
    // The second gap keeps both saves within one two-second step of a DOS time.
    for (const Case& c : {Case{"seconds apart", 1100ms}, Case{"within one second", 600ms}}) {
        SCOPED_TRACE(c.name);
        test::TestFolder dir;
        for (const auto& [name, text] :
             {std::pair{"Hero.zst", "A"}, {"Hero.zs1", "A"}, {"Hero.zs2", "B"}, {"Hero.zs3", "C"}})
            dir.write(name, std::string(text));
        // An even second, well after the files above were written.
        auto step = std::chrono::floor<std::chrono::seconds>(
                        std::filesystem::last_write_time(dir.file("Hero.zst"))) +
                    10s;
        if (step.time_since_epoch().count() % 2 != 0) step += 1s;
        const auto save = [&](const char* state, std::chrono::milliseconds at) {
            std::filesystem::last_write_time(dir.write("Hero.zst", std::string(state)), step + at);
        };

        SharedSignals signals;
        SaveDataWatcher watcher(signals);
        {
            BusyPeriod running(signals);
            SaveWatchInputs inputs{dir.path(), "Hero.smc", 3};
            inputs.pollInterval = 1h;
            inputs.pack = false;
            watcher.start(std::move(inputs));
            // A state is taken once a look finds it as the look before found it.
            save("E", 100ms);
            watcher.lookNow();
            watcher.lookNow();
            save("F", 100ms + c.gap);
            watcher.lookNow();
            watcher.lookNow();
        }
        watcher.runEnded();
        const std::optional<SaveWatchResult> result = watcher.wait();

        ASSERT_TRUE(result);
        EXPECT_EQ(result->statesPushed, 2);
        EXPECT_EQ(result->packing, SavePackResult::heldBack);
        const auto text = [&](const char* name) {
            const std::vector<uint8_t> bytes = dir.read(name);
            return std::string(bytes.begin(), bytes.end());
        };
        EXPECT_EQ(text("Hero.zst"), "F");
        EXPECT_EQ(text("Hero.zs1"), "E");
        EXPECT_EQ(text("Hero.zs2"), "A");
        EXPECT_FALSE(std::filesystem::exists(dir.file("Hero.zs3")));
    }
}

TEST(SaveDataWatcher, LookNowWithoutARunningWatcherReturnsAtOnce) {
    SharedSignals signals;
    SaveDataWatcher watcher(signals);
    watcher.lookNow();
    EXPECT_FALSE(watcher.wait());
}

}  // namespace
}  // namespace qvr
