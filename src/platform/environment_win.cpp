/*
 * Gives the Windows build the same process facts as the POSIX one, through the Win32
 * wide-character calls, converting names and values between UTF-8 and UTF-16. An unset variable is
 * told apart from an empty one, and the temporary folder is returned without trailing separators.
 */
#include <vector>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/windows_api.h"

namespace qvr::platform {

std::optional<std::string> environmentVariable(const std::string& name) {
    const std::wstring wideName = windows::wide(name);
    // The error is cleared first, so that a zero return can be told apart by the error left
    // behind: only ERROR_ENVVAR_NOT_FOUND means unset, and any other zero is taken as an empty
    // value.
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0)
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                        : std::optional<std::string>("");
    // The first call's count includes the terminating null, and the second call's count leaves it
    // out, so the string is built from the second count.
    std::vector<wchar_t> value(needed);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    return windows::utf8(std::wstring(value.data(), length));
}

std::optional<std::string> userDataFolder(const EnvironmentLookup& lookup) {
    const auto local = lookup("LOCALAPPDATA");
    // A relative LOCALAPPDATA, or one rooted only on the current drive, is refused, just as an
    // unset one is.
    if (local && isAbsolutePath(*local)) return *local;
    return std::nullopt;
}

std::optional<std::string> userDataFolder() { return userDataFolder(environmentVariable); }

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    std::string folder = windows::utf8(std::wstring(buffer, length));
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // An empty result means GetTempPathW failed and returned a length of zero.
    return folder.empty() ? "C:\\Windows\\Temp" : folder;
}

long processId() { return long(GetCurrentProcessId()); }

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a redirected file or pipe gives false.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace qvr::platform
