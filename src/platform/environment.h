#pragma once
// What the process learns from the system it runs on: its environment, the user's folders, its
// own identity and its terminal.
#include <functional>
#include <optional>
#include <string>

namespace qvr::platform {

#ifdef _WIN32
inline constexpr bool kWindowsHost = true;
#else
inline constexpr bool kWindowsHost = false;
#endif

// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The folder where the user's programs keep their data, from the environment given: on Windows
// %LOCALAPPDATA%; elsewhere $XDG_DATA_HOME when it is an absolute path (the XDG rules ignore
// an empty or relative one), else ~/.local/share. Nullopt when the environment names none.
std::optional<std::string> userDataFolder(const EnvironmentLookup& lookup);
std::optional<std::string> userDataFolder();

// The system's folder for temporary files (never empty: the system's default when the
// environment names none).
std::string temporaryFolder();

// This process's number.
long processId();

// True when our standard error is a terminal (an interactive console), not a file or pipe.
bool standardErrorIsTerminal();

}  // namespace qvr::platform
