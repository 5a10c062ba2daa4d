// The decisions the platform layer makes about paths and the environment: built for the host
// they run on, so the expectations name both hosts.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/file_system.h"
#include "platform/process.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

using test::TestFolder;

// Each case holds the expected answer for both hosts, and the loop uses kWindowsHost to pick the
// column for the host it was built for. "/games" is absolute only on POSIX, since on Windows it
// still depends on the current drive. "//server/share" is absolute on both: a POSIX root and a
// Windows UNC share.
TEST(IsAbsolutePath, TellsPathsThatNeedNoCurrentFolder) {
    struct Case {
        const char* path;
        bool onPosix;
        bool onWindows;
    };
    const Case cases[] = {
        {"", false, false},
        {"games", false, false},
        {"./games", false, false},
        {"/games", true, false},  // the current drive's root: still depends on the current drive
        {"C:/games", false, true},
        {"c:\\games", false, true},
        {"C:games", false, false},  // the current folder of drive C
        {"\\\\server\\share\\roms", false, true},
        {"//server/share", true, true},
    };
    // The path is streamed into the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(isAbsolutePath(c.path), kWindowsHost ? c.onWindows : c.onPosix) << c.path;
}

// userDataFolder takes a lookup function, so each case supplies its own map instead of the process
// environment. On POSIX, XDG_DATA_HOME counts only when absolute; otherwise the result is HOME
// plus "/.local/share", and nothing when HOME is empty. On Windows only LOCALAPPDATA counts, so
// the first four cases give nothing there.
TEST(UserDataFolder, FollowsTheSystemsRule) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Environment environment;
        std::optional<std::string> posix;
        std::optional<std::string> windows;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME when absolute",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         "/xdg",
         std::nullopt},
        {"a relative XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share",
         std::nullopt},
        {"an empty one too",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share",
         std::nullopt},
        {"nothing to go by", {{"HOME", ""}}, std::nullopt, std::nullopt},
        {"Windows' local application data",
         {{"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"}, {"HOME", "/home/u"}},
         "/home/u/.local/share",
         "C:\\Users\\u\\AppData\\Local"},
    };
    for (const Case& c : cases) {
        // A name absent from the case's map reads as unset (nullopt), which differs from a name
        // set to "", as in the third case.
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(userDataFolder(lookup), kWindowsHost ? c.windows : c.posix) << c.what;
    }
}

// Files with the same name are planted in two folders: the one in a has no execute bit, the one in
// b is made executable by its owner. The search path is joined with the host's own list separator.
TEST(FindProgramOnPath, SearchesTheFoldersWithTheSystemsSeparator) {
    TestFolder dir;
    const std::string name = kWindowsHost ? "runner.exe" : "runner";
    dir.write("a/" + name, "not executable");
    dir.write("b/" + name, "#!/bin/sh\n");
    std::filesystem::permissions(dir.file("b/" + name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string separator(1, kPathListSeparator);
    // An empty entry (the current folder) and a missing folder are passed over.
    const std::string searchPath =
        separator + dir.file("missing") + separator + dir.file("b") + separator + dir.file("a");
    // On Windows the bare "runner" also finds runner.exe; on POSIX both names are the same. Both
    // calls return b's copy, since b comes before a on the path.
    EXPECT_EQ(findProgramOnPath("runner", searchPath), dir.file("b/" + name));
    EXPECT_EQ(findProgramOnPath(name, searchPath), dir.file("b/" + name));
    // An unknown name and an empty name both find nothing.
    EXPECT_EQ(findProgramOnPath("other", searchPath), std::nullopt);
    EXPECT_EQ(findProgramOnPath("", searchPath), std::nullopt);
    // A name with a folder part is taken as it stands, never searched for.
    EXPECT_EQ(findProgramOnPath(dir.file("b/" + name), ""), dir.file("b/" + name));
    // A folder-qualified name that does not exist gives nothing, even though b on the search path
    // holds a file of that name.
    EXPECT_EQ(findProgramOnPath(dir.file("c/" + name), searchPath), std::nullopt);
    // The execute-bit checks run only on POSIX hosts.
    if (!kWindowsHost) {
        // A file that may not be run is no program, even first on the path.
        const std::string plainFirst = dir.file("a") + separator + dir.file("b");
        // With a listed first, its plain file is passed over and b's executable is returned.
        EXPECT_EQ(findProgramOnPath(name, plainFirst), dir.file("b/" + name));
        EXPECT_EQ(findProgramOnPath(dir.file("a/" + name), ""), std::nullopt);
    }
}

// Each call creates a new folder under the given parent. Its name is the prefix plus six
// characters, checked by length and by rfind(prefix, 0), which returns 0 only when the name starts
// with the prefix.
TEST(MakeUniqueFolder, MakesANewPrivateFolderEachTime) {
    TestFolder dir;
    const auto first = makeUniqueFolder(dir.path(), "qvr-test-");
    const auto second = makeUniqueFolder(dir.path(), "qvr-test-");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& made : {*first, *second}) {
        EXPECT_TRUE(folderExists(made));
        EXPECT_TRUE(isOwnPrivateFolder(made)) << made;
        const std::string name = baseName(made);
        ASSERT_EQ(name.size(), std::string("qvr-test-").size() + 6) << name;
        EXPECT_EQ(name.rfind("qvr-test-", 0), 0u) << name;
    }
    // Creation fails under a missing parent, and a missing folder is not reported as one's own
    // private folder.
    EXPECT_FALSE(makeUniqueFolder(dir.file("missing"), "qvr-test-"));
    EXPECT_FALSE(isOwnPrivateFolder(dir.file("missing")));
}

}  // namespace
}  // namespace qvr::platform
