#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

extern char** environ;

namespace qvr::platform {

namespace {

// Nice value asked for a high-priority run; lowering it needs privileges, so it may be refused.
constexpr int kHighPriorityNice = -10;

// The child starts in its own working folder, so a relative executable is made absolute
// against ours first, as the caller meant it.
std::string executablePath(const std::string& executable) {
    if (executable.empty() || executable[0] == '/') return executable;
    return joinPath(currentFolder(), executable);
}

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // Signals we ignore or block must not stay ignored or blocked in the child.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool outputToErrors() {
        return posix_spawn_file_actions_adddup2(&actions_, STDERR_FILENO, STDOUT_FILENO) == 0;
    }
    bool changeFolder(const std::string& folder) {
        return posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()) == 0;
    }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// The exit code; a program ended by a signal reports 128 plus the signal, as shells do.
int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Calls `whileWaiting` every `interval` until the child has ended. A descriptor of the child
// wakes the wait the moment it ends; where the system offers none, the child is looked at
// once per interval.
void waitWhileCalling(pid_t pid, const std::function<void()>& whileWaiting,
                      std::chrono::milliseconds interval) {
    const int timeout = int(interval.count());
    // Called directly: the C library of Debian 12 declares its wrapper without C linkage.
    const int child = int(syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        if (child >= 0) {
            pollfd ended{child, POLLIN, 0};
            if (poll(&ended, 1, timeout) > 0) break;
        } else {
            siginfo_t info{};
            if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid == pid)
                break;
            poll(nullptr, 0, timeout);
        }
        whileWaiting();
    }
    if (child >= 0) ::close(child);
}

// The NUL-separated texts of a /proc file.
std::vector<std::string> procTexts(const std::string& path) {
    std::vector<std::string> texts;
    const auto bytes = readWholeFile(path, 1 << 20);
    if (!bytes) return texts;
    std::string text;
    for (uint8_t byte : *bytes) {
        if (byte == 0) {
            texts.push_back(std::move(text));
            text.clear();
        } else {
            text += char(byte);
        }
    }
    if (!text.empty()) texts.push_back(std::move(text));
    return texts;
}

bool namesProgram(const std::string& argument, const std::string& programName) {
    const size_t slash = argument.find_last_of("/\\");
    return equalsIgnoreCase(slash == std::string::npos ? argument : argument.substr(slash + 1),
                            programName);
}

// Our environment with the command's changes, as "NAME=value" texts.
std::vector<std::string> childEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        if (!changes.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) entries.push_back(name + "=" + *value);
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<pid_t> startProcess(const ProcessCommand& command, bool highPriority) {
    const std::string executable = executablePath(command.executable);
    std::vector<std::string> arguments = {executable};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<std::string> environment = childEnvironment(command.environment);
    std::vector<char*> envp = pointersTo(environment);

    SpawnSetup setup;
    if ((!command.workingFolder.empty() && !setup.changeFolder(command.workingFolder)) ||
        (command.outputToErrors && !setup.outputToErrors())) {
        errno = ENOMEM;  // what recording the child's set-up can fail of
        return std::nullopt;
    }
    // glibc starts the child with vfork semantics and reports a failed chdir or exec here.
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, executable.c_str(), setup.actions(), setup.attributes(),
                                      argv.data(), envp.data());
        error != 0) {
        errno = error;
        return std::nullopt;
    }
    if (highPriority) setpriority(PRIO_PROCESS, id_t(pid), kHighPriorityNice);
    return pid;
}

}  // namespace

std::optional<std::string> findProgramOnPath(const std::string& program,
                                             const std::string& searchPath) {
    if (program.empty()) return std::nullopt;
    const auto executable = [](const std::string& path) {
        return fileExists(path) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos)
        return executable(program) ? std::optional<std::string>(program) : std::nullopt;
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(kPathListSeparator, start);
        if (end == std::string::npos) end = searchPath.size();
        const std::string folder = searchPath.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;
        const std::string candidate = joinPath(folder, program);
        if (executable(candidate)) return candidate;
    }
    return std::nullopt;
}

std::vector<int> findProcesses(const std::string& entry, const std::string& programName) {
    std::vector<int> found;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> arguments = procTexts(process.path() / "cmdline");
        // A loader (Wine's) names the program second until it has taken the program's name.
        const bool named = std::any_of(
            arguments.begin(),
            arguments.begin() + std::min<ptrdiff_t>(2, ptrdiff_t(arguments.size())),
            [&](const std::string& argument) { return namesProgram(argument, programName); });
        if (!named) continue;
        // Another user's environment cannot be read: such a process is never ours.
        const std::vector<std::string> environment = procTexts(process.path() / "environ");
        if (std::find(environment.begin(), environment.end(), entry) != environment.end())
            found.push_back(std::stoi(name));
    }
    return found;
}

void waitUntilEnded(int pid, const std::function<void()>& whileWaiting,
                    std::chrono::milliseconds interval) {
    const int process = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (process < 0) {
        // No descriptor: gone already, or a system without them, where the process is looked
        // at once per interval.
        while (kill(pid_t(pid), 0) == 0 || errno == EPERM) {
            poll(nullptr, 0, int(interval.count()));
            whileWaiting();
        }
        return;
    }
    for (;;) {
        pollfd ended{process, POLLIN, 0};
        if (poll(&ended, 1, int(interval.count())) > 0) break;
        whileWaiting();
    }
    ::close(process);
}

std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority) {
    const auto pid = startProcess(command, highPriority);
    if (!pid) return std::nullopt;
    return waitForExit(*pid);
}

std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority,
                              const std::function<void()>& whileWaiting,
                              std::chrono::milliseconds interval) {
    const auto pid = startProcess(command, highPriority);
    if (!pid) return std::nullopt;
    waitWhileCalling(*pid, whileWaiting, interval);
    return waitForExit(*pid);
}

}  // namespace qvr::platform
