#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

using test::TestFolder;

// The shell here is only the program under test: it writes its first argument, untouched, to a
// file in its working folder.
ProcessCommand printFirstArgument(const std::string& argument, const std::string& folder) {
    return {"/bin/sh", {"-c", "printf %s \"$1\" > out.txt", "sh", argument}, folder};
}

TEST(RunAndWait, PassesTheExitCode) {
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 0"}, ""}, false), 0);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 7"}, ""}, true), 7);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "kill -9 $$"}, ""}, false), 128 + 9);
}

TEST(RunAndWait, ArgumentsArriveIntactWithoutAShell) {
    TestFolder dir;
    const std::string arguments[] = {
        "plain",
        "with spaces  and\ttab",
        "quotes \" and ' and `backticks`",
        "; rm -rf / ; echo $HOME $(id) | cat > x &",
        "",
    };
    for (const std::string& argument : arguments) {
        ASSERT_EQ(runAndWait(printFirstArgument(argument, dir.path()), false), 0);
        const auto out = dir.read("out.txt");
        EXPECT_EQ(std::string(out.begin(), out.end()), argument);
    }
    EXPECT_FALSE(fileExists(dir.file("x")));
}

TEST(RunAndWait, ARelativeExecutableIsFoundFromOurFolderNotTheChilds) {
    TestFolder dir;
    dir.write("tool.sh", "#!/bin/sh\necho ran > ran.txt\n");
    chmod(dir.file("tool.sh").c_str(), 0755);
    createFolder(dir.file("work"));
    const std::string before = currentFolder();
    ASSERT_TRUE(setCurrentFolder(dir.path()));
    auto result = runAndWait({"tool.sh", {}, dir.file("work")}, false);
    setCurrentFolder(before);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fileExists(dir.file("work/ran.txt")));
}

TEST(RunAndWait, NothingWhenTheProgramCannotStart) {
    TestFolder dir;
    dir.write("not_executable", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(runAndWait({dir.file("missing"), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({dir.file("not_executable"), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({dir.path(), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 0"}, dir.file("no_folder")}, false),
              std::nullopt);
}

}  // namespace
}  // namespace qvr::platform
