// qvrtool scan and qvrtool report over a hostile ROM tree (hostile_library.h): both end, and
// nothing anywhere in the test's tree changes but qvr.dat and the save folder (the reports and
// the scan's work folder), which a snapshot of every entry before and after shows.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "library/hostile_library.h"
#include "support/scoped_environment.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` (links not followed) with what identifies its state.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        struct stat st {};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0) continue;
        std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." +
                            std::to_string(st.st_mtim.tv_nsec);
        if (S_ISLNK(st.st_mode)) state += " -> " + fs::read_symlink(it->path()).string();
        entries[path] = state;
    }
    return entries;
}

// The entries that appeared, vanished or changed between two snapshots.
std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, state] : before) {
        const auto now = after.find(path);
        if (now == after.end() || now->second != state) changed.push_back(path);
    }
    for (const auto& [path, state] : after)
        if (!before.count(path)) changed.push_back(path);
    return changed;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

class HostileTree : public ::testing::Test {
protected:
    HostileTree() {
        for (const char* name : {"home", "SAVE", "cwd", "tmp", "outside"})
            fs::create_directories(folder.file(name));
        folder.write("outside/victim.smc", romBytes(99, 1, kMegabit));
    }

    // Runs qvrtool in the empty folder "cwd", its temporary files in "tmp"; fails a run that
    // takes longer than `limit`.
    int run(const std::vector<std::string>& arguments, std::chrono::seconds limit) {
        const pid_t pid = [&] {
            const ScopedEnvironment temporaryFolder(
                ChildEnvironment{{"TMPDIR", folder.file("tmp")}});
            return startQvrtool(arguments, output.file("out"), output.file("err"),
                                folder.file("cwd"));
        }();
        if (pid <= 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "qvrtool " << arguments[0] << " did not end within "
                              << limit.count() << " s";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> withFolders(const std::string& command) const {
        return {command,
                "--home",
                folder.file("home"),
                "--rom-path",
                folder.file("GAMES"),
                "--save-path",
                folder.file("SAVE")};
    }
    std::string errors() const {
        const auto bytes = output.read("err");
        return std::string(bytes.begin(), bytes.end());
    }

    TestFolder folder;
    TestFolder output;
};

TEST_F(HostileTree, ScanAndReportWriteNothingOutsideTheirFolders) {
    const HostileLibrary library(folder.file("GAMES"), folder.file("outside/victim.smc"));
    const bool absoluteExisted = fs::exists("/tmp/qvr-hostile");
    const auto before = snapshot(folder.path());

    EXPECT_EQ(run(withFolders("scan"), std::chrono::seconds(240)), 0) << errors();
    const auto summary = output.read("out");
    EXPECT_EQ(run(withFolders("report"), std::chrono::seconds(60)), 0) << errors();

    // The program folder gains qvr.dat and the scan cache (and so a new time stamp); the save
    // folder is free. The temporary folder may be used (a sanitizer's runtime does) but keeps
    // nothing.
    const std::vector<std::string> allowed = {folder.file("home"), folder.file("home/qvr.dat"),
                                              folder.file("home/qvrscan.cache"),
                                              folder.file("SAVE"), folder.file("tmp")};
    for (const std::string& path : changes(before, snapshot(folder.path())))
        EXPECT_TRUE(std::count(allowed.begin(), allowed.end(), path) ||
                    startsWith(path, folder.file("SAVE/")))
            << "changed: " << path;
    EXPECT_TRUE(fs::is_empty(folder.file("tmp")));
    EXPECT_TRUE(fs::exists(folder.file("SAVE/report.txt")));
    EXPECT_EQ(fs::exists("/tmp/qvr-hostile"), absoluteExisted);

    // Every game's block starts with its name line: no name forged a line of its own.
    const auto bytes = folder.read("SAVE/report.txt");
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written.find("\r\nROM Name   : forged"), std::string::npos);
    EXPECT_EQ(written.find("\r\nROM Name   : X"), std::string::npos);
    EXPECT_EQ(written.find('\x1b'), std::string::npos);
    std::printf("[ figures  ] %zu hostile items scanned and reported; the scan said: %s",
                library.items().size(), std::string(summary.begin(), summary.end()).c_str());
}

// Links planted where QVR writes its own files (qvr.dat, the report) are replaced themselves:
// the files they point to, outside every configured folder, keep their bytes.
TEST_F(HostileTree, LinksAtItsOwnFilesAreReplacedNotFollowed) {
    folder.write("GAMES/Hero.smc", romBytes(1, 1, kMegabit));
    folder.write("outside/database", "someone else's database");
    folder.write("outside/report", "someone else's report");
    fs::create_symlink(folder.file("outside/database"), folder.file("home/qvr.dat"));
    fs::create_symlink(folder.file("outside/report"), folder.file("SAVE/report.txt"));

    EXPECT_EQ(run(withFolders("scan"), std::chrono::seconds(60)), 0) << errors();
    EXPECT_EQ(run(withFolders("report"), std::chrono::seconds(60)), 0) << errors();

    for (const char* own : {"home/qvr.dat", "SAVE/report.txt"})
        EXPECT_FALSE(fs::is_symlink(folder.file(own))) << own;
    const auto database = folder.read("outside/database");
    EXPECT_EQ(std::string(database.begin(), database.end()), "someone else's database");
    const auto report = folder.read("outside/report");
    EXPECT_EQ(std::string(report.begin(), report.end()), "someone else's report");
}

}  // namespace
}  // namespace qvr::test
