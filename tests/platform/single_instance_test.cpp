#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace qvr::platform {
namespace {

// A name of this test alone, so tests run in parallel do not meet.
std::string uniqueName(const std::string& base) {
    return base + " test " + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Whether a lock of this name can be taken by another process.
bool otherProcessAcquires(const std::string& name) {
    pid_t child = fork();
    if (child == 0) _exit(SingleInstanceLock(name).acquired() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceLock, OnlyOneHolderAtATime) {
    const std::string name = uniqueName("QVR");
    std::optional<SingleInstanceLock> first(std::in_place, name);
    ASSERT_TRUE(first->acquired());
    EXPECT_FALSE(otherProcessAcquires(name));
    // Locks belong to the open file: a second object in this process is refused as well.
    EXPECT_FALSE(SingleInstanceLock(name).acquired());

    first.reset();
    EXPECT_TRUE(otherProcessAcquires(name));
    EXPECT_TRUE(SingleInstanceLock(name).acquired());
}

TEST(SingleInstanceLock, NamesAreIndependentAndAnyTextIsSafe) {
    const std::string name = uniqueName("../../etc/QVR \\ : * ?");
    SingleInstanceLock lock(name);
    ASSERT_TRUE(lock.acquired());
    EXPECT_TRUE(otherProcessAcquires(name + " other"));
    EXPECT_TRUE(otherProcessAcquires(""));
    EXPECT_FALSE(otherProcessAcquires(name));
}

TEST(SingleInstanceLock, AnUnusableRuntimeFolderFallsBackToTmp) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string before = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", "/nonexistent/runtime", 1);
    const std::string name = uniqueName("QVR");
    {
        SingleInstanceLock lock(name);
        EXPECT_TRUE(lock.acquired());
        EXPECT_FALSE(otherProcessAcquires(name));
    }
    if (saved)
        setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace qvr::platform
