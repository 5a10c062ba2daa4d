/*
 * Starts a test's child program with posix_spawnp and waits for it. Its stdout and stderr go to
 * one file or /dev/null, its stdin reads /dev/null, and its environment is this process's own with
 * the requested changes. The child gets its own process group, so once the timeout passes the
 * whole group is killed and then reaped. The result carries whether it started, its exit code, the
 * time taken and the output file's text. programInPath looks for an executable of a given name in
 * the folders PATH lists.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace qvr::test {

namespace {

// Copies every current variable whose name (the text before the first '=') is not in changes, then
// appends name=value for each change that has a value. For example, {HOME:"/tmp", LANG:nullopt}
// drops both old entries and adds only HOME=/tmp.
std::vector<std::string> childEnvironment(const ChildEnvironment& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!changes.count(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) result.push_back(name + "=" + *value);
    return result;
}

// The pointers point into the strings' own buffers, so texts must stay alive and unchanged until
// the spawn. The trailing null ends the list as exec-style calls require.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A signal becomes 128 plus its number, so a SIGKILL sent after a timeout reads 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ChildRun runChild(const ChildCommand& command) {
    std::vector<std::string> argv = command.argv;
    std::vector<std::string> environment = childEnvironment(command.environment);
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> environmentPointers = pointersTo(environment);
    const std::string output = command.outputFile.empty() ? "/dev/null" : command.outputFile;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Comes after the open, so stderr becomes a copy of the output file's descriptor.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!command.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);  // its own group, so a timeout ends all of it
    // The group set above takes effect only with this flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    run.started = posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, argvPointers.data(),
                               environmentPointers.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (!run.started) return run;

    int status = 0;
    // WNOHANG returns 0 while the child still runs, so the loop polls every 10 ms, and a timeout
    // is noticed up to about that much late.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > command.timeout) {
            run.timedOut = true;
            // The negative pid targets the group, whose id equals the child's pid because of the
            // group set at spawn. The blocking wait then reaps the child so its status can be
            // read.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    run.exitCode = exitCodeOf(status);
    if (!command.outputFile.empty()) {
        std::ifstream in(command.outputFile, std::ios::binary);
        run.output.assign(std::istreambuf_iterator<char>(in), {});
    }
    return run;
}

bool programInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace qvr::test
