#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

std::optional<pid_t> startProcess(const ProcessCommand& command, bool highPriority) {
    const std::string executable = executablePath(command.executable);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!command.workingFolder.empty() && !setup.changeFolder(command.workingFolder))
        return std::nullopt;
    // glibc starts the child with vfork semantics and reports a failed chdir or exec here.
    pid_t pid = 0;
    if (posix_spawn(&pid, executable.c_str(), setup.actions(), setup.attributes(), argv.data(),
                    environ) != 0)
        return std::nullopt;
    if (highPriority) setpriority(PRIO_PROCESS, id_t(pid), kHighPriorityNice);
    return pid;
}

}  // namespace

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
