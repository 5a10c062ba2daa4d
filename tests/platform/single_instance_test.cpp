#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "support/scoped_environment.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

// A name of this test alone, so tests run in parallel do not meet.
std::string uniqueName(const std::string& base) {
    return base + " test " + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Whether the locks of this name and working folder can be taken by another process, which
// runs with `runtimeFolder` as its XDG_RUNTIME_DIR when one is given.
bool otherProcessAcquires(const std::string& name, const std::string& folder,
                          const std::string& runtimeFolder = "") {
    pid_t child = fork();
    if (child == 0) {
        if (!runtimeFolder.empty()) setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        _exit(SingleInstanceLock(name, folder).acquired() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceLock, OnlyOneHolderAtATime) {
    const std::string name = uniqueName("QVR");
    test::TestFolder home, elsewhere;
    std::optional<SingleInstanceLock> first(std::in_place, name, home.path());
    ASSERT_TRUE(first->acquired());
    EXPECT_FALSE(otherProcessAcquires(name, elsewhere.path()));
    // Locks belong to the open file: a second object in this process is refused as well.
    EXPECT_FALSE(SingleInstanceLock(name, elsewhere.path()).acquired());
    EXPECT_FALSE(SingleInstanceLock(name + " other", home.path()).acquired());

    first.reset();
    EXPECT_TRUE(otherProcessAcquires(name, home.path()));
    EXPECT_TRUE(SingleInstanceLock(name, home.path()).acquired());
}

TEST(SingleInstanceLock, NamesAreIndependentAndAnyTextIsSafe) {
    const std::string name = uniqueName("../../etc/QVR \\ : * ?");
    test::TestFolder home, elsewhere;
    SingleInstanceLock lock(name, home.path());
    ASSERT_TRUE(lock.acquired());
    EXPECT_TRUE(otherProcessAcquires(name + " other", elsewhere.path()));
    EXPECT_TRUE(otherProcessAcquires("", elsewhere.path()));
    EXPECT_FALSE(otherProcessAcquires(name, elsewhere.path()));
}

// The working folder is what two instances must not share: another runtime folder (another
// session, another user's environment) does not get a second instance into it.
TEST(SingleInstanceLock, AnotherRuntimeFolderStillMeetsTheWorkingFoldersLock) {
    const std::string name = uniqueName("QVR");
    test::TestFolder home, elsewhere, runtime;
    SingleInstanceLock lock(name, home.path());
    ASSERT_TRUE(lock.acquired());
    EXPECT_FALSE(otherProcessAcquires(name, home.path(), runtime.path()));
    EXPECT_TRUE(otherProcessAcquires(name, elsewhere.path(), runtime.path()));
}

TEST(SingleInstanceLock, AnUnusableRuntimeFolderFallsBackToTmp) {
    const std::string name = uniqueName("QVR");
    test::TestFolder home, elsewhere;
    const test::ScopedEnvironment unusable(
        test::ChildEnvironment{{"XDG_RUNTIME_DIR", "/nonexistent/runtime"}});
    SingleInstanceLock lock(name, home.path());
    EXPECT_TRUE(lock.acquired());
    EXPECT_FALSE(otherProcessAcquires(name, elsewhere.path()));
}

}  // namespace
}  // namespace qvr::platform
