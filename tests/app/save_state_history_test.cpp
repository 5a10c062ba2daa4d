// The save-state history among the saves of many other games, with names in any case: each
// operation lists the folder once and must still find every file of the game.
#include "app/save_state_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> gameFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.rfind("Other", 0) != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string text(const TestFolder& dir, const std::string& name) {
    const auto bytes = dir.read(name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(SaveStateHistory, EveryStepFindsTheGamesFilesInAnyCaseInALargeFolder) {
    TestFolder dir;
    for (int i = 1; i <= 2000; ++i) dir.write("save/Other " + std::to_string(i) + ".zst", "o");
    dir.write("save/Heroes.zs1", "another game");
    dir.write("save/HERO.ZST", "A");
    dir.write("save/HERO.ZS1", "B");
    dir.write("save/hero.Zs2", "C");
    const SaveStateHistory history(dir.file("save"), "Hero.smc");

    history.shiftBeforeRun(3);
    EXPECT_EQ(
        gameFiles(dir.file("save")),
        (std::vector<std::string>{"HERO.ZST", "Hero.zs1", "Hero.zs2", "Hero.zs3", "Heroes.zs1"}));
    EXPECT_EQ(text(dir, "save/Hero.zs1"), "A");
    EXPECT_EQ(text(dir, "save/Hero.zs2"), "B");
    EXPECT_EQ(text(dir, "save/Hero.zs3"), "C");

    // A state saved during the run: the oldest of three falls out.
    dir.write("save/HERO.ZST", "E");
    history.pushNewState(3);
    EXPECT_EQ(text(dir, "save/Hero.zs1"), "E");
    EXPECT_EQ(text(dir, "save/Hero.zs2"), "A");
    EXPECT_EQ(text(dir, "save/Hero.zs3"), "B");

    ASSERT_TRUE(history.moveDown());
    EXPECT_EQ(gameFiles(dir.file("save")),
              (std::vector<std::string>{"Hero.zs1", "Hero.zs2", "Hero.zst", "Heroes.zs1"}));
    EXPECT_EQ(text(dir, "save/Hero.zst"), "E");
    EXPECT_EQ(text(dir, "save/Hero.zs1"), "A");
    EXPECT_EQ(text(dir, "save/Hero.zs2"), "B");
    EXPECT_EQ(text(dir, "save/Heroes.zs1"), "another game");
}

}  // namespace
}  // namespace qvr::test
