#pragma once
// Starting an outside program without a shell: the executable and each argument are separate.
#include <optional>
#include <string>
#include <vector>

namespace qvr::platform {

struct ProcessCommand {
    std::string executable;
    std::vector<std::string> arguments;  // without argv[0]
    std::string workingFolder;           // empty: inherit
};

// Starts the program and waits for it to end; its exit code, or nullopt when it could not be
// started. `highPriority` raises the priority as far as the system allows (best effort).
std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority);

}  // namespace qvr::platform
