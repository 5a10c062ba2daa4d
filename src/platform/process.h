#pragma once
// Starting an outside program without a shell: the executable and each argument are separate.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace qvr::platform {

// What separates the folders in the PATH variable.
inline constexpr char kPathListSeparator = kWindowsHost ? ';' : ':';

// Finds a program the way a shell would: a name with a folder part is taken as it stands when
// it is an executable file; a bare name is looked for in the folders of `searchPath` (separated
// by kPathListSeparator), the first executable file found wins. An empty entry, which would
// mean the current folder, is not trusted. On Windows a bare name without an extension is
// looked for as NAME.exe as well.
std::optional<std::string> findProgramOnPath(const std::string& program,
                                             const std::string& searchPath);

struct ProcessCommand {
    std::string executable;
    std::vector<std::string> arguments;  // without argv[0]
    std::string workingFolder;           // empty: inherit
    // Changes to our own environment for the program: a variable set to a value, or removed
    // when the value is empty (nullopt).
    std::map<std::string, std::optional<std::string>> environment{};
    // The program's standard output goes where our standard error goes: for a helper program
    // whose chatter must not mix with what we print.
    bool outputToErrors = false;
};

// Starts the program and waits for it to end; its exit code, or nullopt when it could not be
// started, with errno saying why. `highPriority` raises the priority as far as the system
// allows (best effort).
std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority);

// The same, calling `whileWaiting` on the caller's thread about every `interval` until the
// program has ended (its end is noticed at once, not at the next call).
std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority,
                              const std::function<void()>& whileWaiting,
                              std::chrono::milliseconds interval);

// Our own processes whose environment holds `entry` ("NAME=value", exactly) and whose first or
// second argument (a loader's program) names `programName` after its last '/' or '\' (without
// regard to ASCII case): how a program is found again after a launcher that started it has
// handed it on and ended.
std::vector<int> findProcesses(const std::string& entry, const std::string& programName);

// Waits until the process `pid` (any process, not only a child of ours) has ended, calling
// `whileWaiting` on the caller's thread about every `interval`.
void waitUntilEnded(int pid, const std::function<void()>& whileWaiting,
                    std::chrono::milliseconds interval);

}  // namespace qvr::platform
