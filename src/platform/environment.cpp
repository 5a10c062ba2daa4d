/*
 * Gives the rest of the program the POSIX process's environment, data and temporary folders,
 * process number and whether standard error is a terminal. The lookup-taking userDataFolder lets
 * the folder be found from a supplied environment rather than the real one.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file_system.h"

namespace qvr::platform {

std::optional<std::string> environmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> userDataFolder(const EnvironmentLookup& lookup) {
    const auto xdg = lookup("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is passed over, and HOME is tried instead.
    if (xdg && isAbsolutePath(*xdg)) return *xdg;
    const auto home = lookup("HOME");
    // An unset or empty HOME gives nullopt rather than a relative ".local/share".
    if (!home || home->empty()) return std::nullopt;
    // For example, HOME=/home/u gives "/home/u/.local/share".
    return joinPath(joinPath(*home, ".local"), "share");
}

std::optional<std::string> userDataFolder() { return userDataFolder(environmentVariable); }

std::string temporaryFolder() {
    std::error_code error;
    const std::string folder = std::filesystem::temp_directory_path(error).string();
    // A library error or an empty answer falls back to "/tmp".
    return error || folder.empty() ? "/tmp" : folder;
}

long processId() { return long(::getpid()); }

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace qvr::platform
