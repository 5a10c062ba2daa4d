// Every qvrtool command that reads QVR's home opens it the same way: the same texts and exit
// codes for a missing or damaged qvr.dat and for a home the window holds, with the home's path
// shown as it may reach a terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "library/scan_fixtures.h"
#include "platform/single_instance.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

class HomeOpening : public ::testing::Test {
protected:
    // A home whose name holds an escape character, shown as "?" in every message.
    HomeOpening() { std::filesystem::create_directories(folder.file("ho\x1bme/GAMES")); }
    std::string home() const { return folder.file("ho\x1bme"); }
    std::string shownHome() const { return folder.file("ho?me"); }
    ToolProcess run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin() + 1, {"--home", home()});
        return runQvrtool(folder, arguments);
    }

    TestFolder folder;
};

// The commands that need the games of qvr.dat, with the name each message begins with.
const std::vector<std::vector<std::string>> kReaders = {
    {"report"}, {"list"}, {"compress"}, {"compress", "--dry-run"}, {"launch", "Hero.smc"}};

TEST_F(HomeOpening, NoDatabaseIsExitCode3WithTheSameText) {
    for (const auto& arguments : kReaders) {
        SCOPED_TRACE(arguments.back());
        const ToolProcess result = run(arguments);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.err, "qvrtool " + arguments.front() + ": no game database \"" +
                                  shownHome() + "/qvr.dat\" (run qvrtool scan first)\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(HomeOpening, ADamagedDatabaseIsExitCode4WithTheSameText) {
    const auto gamelist = std::vector<uint8_t>(40, 0);
    writeForgedZip(folder.file("ho\x1bme/qvr.dat"),
                   {{"gamelist", gamelist, 0, gamelist.size(), imageCrcOf(gamelist) ^ 1u}});
    const std::vector<uint8_t> damaged = folder.read("ho\x1bme/qvr.dat");
    for (const auto& arguments : kReaders) {
        SCOPED_TRACE(arguments.back());
        const ToolProcess result = run(arguments);
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.err, "qvrtool " + arguments.front() + ": \"" + shownHome() +
                                  "/qvr.dat\": QVR.DAT failed CRC check!\nPlease re-scan.\n");
    }
    EXPECT_EQ(folder.read("ho\x1bme/qvr.dat"), damaged);
}

// Those that write the home wait for the window; those that only read run beside it.
TEST_F(HomeOpening, AHomeTheWindowHoldsIsExitCode75ForWritersOnly) {
    platform::SingleInstanceLock window("QVR window of this test", home());
    ASSERT_TRUE(window.acquired());
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"scan"}, 75}, {{"launch", "Hero.smc"}, 75},   {{"compress"}, 75}, {{"report"}, 3},
        {{"list"}, 3},  {{"compress", "--dry-run"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ToolProcess result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.exitCode == 75) {
            EXPECT_EQ(result.err, "qvrtool " + c.arguments.front() + ": QVR's home \"" +
                                      shownHome() +
                                      "\" is in use by another QVR (its window or another "
                                      "qvrtool); nothing was changed. Try again when it has "
                                      "ended.\n");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("ho\x1bme/qvr.dat")));
}

}  // namespace
}  // namespace qvr::test
