/*
 * Tests starting programs on a POSIX host. runAndWait runs a ProcessCommand (program, arguments,
 * working folder and optional environment changes) and returns its exit status, or nothing when
 * the program cannot start; findProcesses and waitUntilEnded locate a running program and poll
 * until it ends. /bin/sh serves as the program and writes what it received into out.txt in its
 * working folder, so each test reads back exactly what arrived. Changes to the environment and to
 * the current folder are undone, by ScopedEnvironment or by hand, before later checks run.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/file_system.h"
#include "support/scoped_environment.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

using test::TestFolder;

// The shell here is only the program under test: it writes its first argument, untouched, to a
// file in its working folder.
ProcessCommand printFirstArgument(const std::string& argument, const std::string& folder) {
    // With -c, the word after the script ("sh") becomes $0 and the argument $1. printf %s writes
    // it unchanged and with no newline into out.txt in the given folder.
    return {"/bin/sh", {"-c", "printf %s \"$1\" > out.txt", "sh", argument}, folder};
}

// A child killed by signal 9 is reported as 128 + 9, the shell convention.
TEST(RunAndWait, PassesTheExitCode) {
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 0"}, ""}, false), 0);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 7"}, ""}, true), 7);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "kill -9 $$"}, ""}, false), 128 + 9);
}

// Each argument holds characters a shell would act on. Passed straight as an argument, it must
// reach out.txt byte for byte, the empty one included. Had the fourth been run by a shell, it
// would have created x, which the last line checks.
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

// The relative "tool.sh" is found from the test's current folder, dir, while the child runs in
// work, where ran.txt must land. The old folder is restored before the expectations, so a failure
// leaves nothing changed.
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

// A missing file, a file without execute permission, a folder and a working folder that does not
// exist all give nothing rather than an exit code.
TEST(RunAndWait, NothingWhenTheProgramCannotStart) {
    TestFolder dir;
    dir.write("not_executable", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(runAndWait({dir.file("missing"), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({dir.file("not_executable"), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({dir.path(), {}, ""}, false), std::nullopt);
    EXPECT_EQ(runAndWait({"/bin/sh", {"-c", "exit 0"}, dir.file("no_folder")}, false),
              std::nullopt);
}

// In the command's changes, nullopt removes a variable and a string sets it. "${VAR-unset}" prints
// "unset" only for an absent variable, which tells removal apart from an empty value. "new; $(id)"
// must arrive unexpanded.
TEST(RunAndWait, TheProgramGetsOurEnvironmentWithTheCommandsChanges) {
    TestFolder dir;
    const test::ScopedEnvironment ours(
        {{"QVR_TEST_KEPT", "kept"}, {"QVR_TEST_REMOVED", "removed"}, {"QVR_TEST_CHANGED", "old"}});
    ProcessCommand command{"/bin/sh",
                           {"-c",
                            "printf '%s|%s|%s|%s' \"$QVR_TEST_KEPT\" \"${QVR_TEST_REMOVED-unset}\" "
                            "\"$QVR_TEST_CHANGED\" \"$QVR_TEST_NEW\" > out.txt"},
                           dir.path(),
                           {{"QVR_TEST_REMOVED", std::nullopt},
                            {"QVR_TEST_CHANGED", "new; $(id)"},
                            {"QVR_TEST_NEW", "added"}}};
    ASSERT_EQ(runAndWait(command, false), 0);
    const auto out = dir.read("out.txt");
    EXPECT_EQ(std::string(out.begin(), out.end()), "kept|unset|new; $(id)|added");
    // Our own environment is as it was.
    EXPECT_STREQ(::getenv("QVR_TEST_REMOVED"), "removed");
    EXPECT_STREQ(::getenv("QVR_TEST_CHANGED"), "old");
}

// A launcher that starts the program in the background and ends at once: the program is found
// again by the mark in its environment and its name, and waited for.
TEST(FindProcesses, FindsAProgramHandedOnByItsLauncherAndWaitsForIt) {
    // The mark holds this test's pid, so parallel runs do not find each other's processes.
    const std::string mark = "QVR_TEST_RUN=" + std::to_string(::getpid()) + "-handed-on";
    // The launcher ends once the program runs under its own name.
    ProcessCommand launcher{
        "/bin/sh",
        {"-c", "sleep 0.6 & until tr '\\0' ' ' < /proc/$!/cmdline | grep -q '^sleep'; do :; done"},
        "",
        {}};
    // The launcher sets the value after '=', so the child's environment holds exactly the text of
    // mark.
    launcher.environment["QVR_TEST_RUN"] = mark.substr(mark.find('=') + 1);
    const auto started = std::chrono::steady_clock::now();
    // The shell starts sleep in the background and spins, turning NUL bytes in /proc/$!/cmdline
    // into spaces, until that command line begins with "sleep". The launcher then exits while
    // sleep runs on, no longer tied to runAndWait.
    ASSERT_EQ(runAndWait(launcher, false), 0);

    // The name matches in any case ("SLEEP"), while a mark with one extra character finds nothing.
    const std::vector<int> found = findProcesses(mark, "SLEEP");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(findProcesses(mark + "x", "sleep").empty());
    int calls = 0;
    // The callback runs on each 20 ms poll until the process ends. Since sleep lasts 0.6 s, at
    // least 550 ms have passed and more than 5 calls were made; afterwards the process is no
    // longer found.
    waitUntilEnded(
        found[0], [&calls] { ++calls; }, std::chrono::milliseconds(20));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(550));
    EXPECT_GT(calls, 5);
    EXPECT_TRUE(findProcesses(mark, "sleep").empty());
    // A process that has ended already is not waited for.
    waitUntilEnded(
        found[0], [] { FAIL(); }, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace qvr::platform
