#pragma once
// Runs the built qvrtool as a separate process, its output caught in files of a test folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_folder.h"

namespace qvr::test {

struct ToolProcess {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts qvrtool with its standard output and error going to the files given, in
// `workingFolder` when one is given, and in a process group of its own (its id the process's)
// when asked; the process id, or -1.
inline pid_t startQvrtool(const std::vector<std::string>& arguments, const std::string& outPath,
                          const std::string& errPath, const std::string& workingFolder = "",
                          bool ownProcessGroup = false) {
    std::vector<std::string> argv = {QVRTOOL_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // The working folder is QVR's home here, whether it holds a qvr.cfg yet or not.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).substr(0, 9) != "QVR_HOME=")
            environment.push_back(*variable);
    if (!workingFolder.empty()) environment.push_back("QVR_HOME=" + workingFolder);
    std::vector<char*> environmentPointers;
    for (auto& v : environment) environmentPointers.push_back(v.data());
    environmentPointers.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, QVRTOOL_PATH, &actions, &attributes, pointers.data(),
                    environmentPointers.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline ToolProcess runQvrtool(const TestFolder& folder, const std::vector<std::string>& arguments,
                              const std::string& workingFolder = "") {
    const std::string outPath = folder.file("stdout.txt"), errPath = folder.file("stderr.txt");
    ToolProcess run;
    const pid_t pid = startQvrtool(arguments, outPath, errPath, workingFolder);
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const auto out = folder.read("stdout.txt"), err = folder.read("stderr.txt");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

}  // namespace qvr::test
