#pragma once
// Starting an outside program without a shell: the executable and each argument are separate.
#include <chrono>
#include <functional>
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

// The same, calling `whileWaiting` on the caller's thread about every `interval` until the
// program has ended (its end is noticed at once, not at the next call).
std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority,
                              const std::function<void()>& whileWaiting,
                              std::chrono::milliseconds interval);

}  // namespace qvr::platform
