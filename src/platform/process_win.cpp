#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/ascii_case.h"
#include "platform/command_line_words.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/windows_api.h"

namespace qvr::platform {

namespace {

// The child starts in its own working folder, so a relative executable is made absolute
// against ours first, as the caller meant it.
std::string executablePath(const std::string& executable) {
    if (executable.empty() || isAbsolutePath(executable)) return executable;
    return joinPath(currentFolder(), executable);
}

// The command line the program's C runtime splits back into exactly these words.
std::wstring commandLineOf(const std::string& executable,
                           const std::vector<std::string>& arguments) {
    std::string line = commandLineWord(executable);
    for (const std::string& argument : arguments) line += " " + commandLineWord(argument);
    return windows::wide(line);
}

struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    }
};

// Our environment with the command's changes, as the block CreateProcessW takes: sorted by
// name without regard to case, as Windows keeps it.
std::wstring environmentBlock(const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::wstring, std::wstring, NameLess> variables;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            const std::wstring text = entry;
            // Entries such as "=C:=C:\games" (a drive's current folder) start with '='.
            const size_t equals = text.find(L'=', 1);
            if (equals == std::wstring::npos) continue;
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            variables[windows::wide(name)] = windows::wide(*value);
        else
            variables.erase(windows::wide(name));
    }
    std::wstring block;
    for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
    return block + L'\0';
}

std::optional<HANDLE> startProcess(const ProcessCommand& command, bool highPriority) {
    const std::string executable = executablePath(command.executable);
    std::wstring line = commandLineOf(executable, command.arguments);
    std::wstring environment = environmentBlock(command.environment);
    const std::wstring folder = windows::wide(command.workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (command.outputToErrors) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION started{};
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (highPriority ? HIGH_PRIORITY_CLASS : 0);
    if (!CreateProcessW(windows::wide(executable).c_str(), line.data(), nullptr, nullptr,
                        command.outputToErrors, flags, environment.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        windows::setErrnoFromWindows();
        return std::nullopt;
    }
    CloseHandle(started.hThread);
    return started.hProcess;
}

void waitWhileCalling(HANDLE process, const std::function<void()>& whileWaiting,
                      std::chrono::milliseconds interval) {
    while (WaitForSingleObject(process, DWORD(interval.count())) == WAIT_TIMEOUT) whileWaiting();
}

int exitCodeOf(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return int(code);
}

bool isExecutableFile(const std::string& path) { return fileExists(path); }

}  // namespace

std::optional<std::string> findProgramOnPath(const std::string& program,
                                             const std::string& searchPath) {
    if (program.empty()) return std::nullopt;
    // A bare name also stands for NAME.exe, as the command prompt takes it.
    std::vector<std::string> names = {program};
    const std::string base = baseName(program);
    if (base.find('.') == std::string::npos) names.push_back(program + ".exe");
    const auto first = [&](const std::string& folder) -> std::optional<std::string> {
        for (const std::string& name : names) {
            const std::string candidate = folder.empty() ? name : joinPath(folder, name);
            if (isExecutableFile(candidate)) return candidate;
        }
        return std::nullopt;
    };
    if (program.find_first_of("/\\:") != std::string::npos) return first("");
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(kPathListSeparator, start);
        if (end == std::string::npos) end = searchPath.size();
        std::string folder = searchPath.substr(start, end - start);
        start = end + 1;
        // A folder may be written in quotes, for the ';' it may hold.
        folder.erase(std::remove(folder.begin(), folder.end(), '"'), folder.end());
        if (folder.empty()) continue;
        if (auto found = first(folder)) return found;
    }
    return std::nullopt;
}

// Only the Wine runner looks for the programs it handed on, and it runs on Linux alone: on
// Windows the emulator is the very process we started.
std::vector<int> findProcesses(const std::string&, const std::string&) { return {}; }

void waitUntilEnded(int pid, const std::function<void()>& whileWaiting,
                    std::chrono::milliseconds interval) {
    windows::Handle process(OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid)));
    if (!process) return;
    waitWhileCalling(process.get(), whileWaiting, interval);
}

std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority) {
    const auto process = startProcess(command, highPriority);
    if (!process) return std::nullopt;
    return exitCodeOf(*process);
}

std::optional<int> runAndWait(const ProcessCommand& command, bool highPriority,
                              const std::function<void()>& whileWaiting,
                              std::chrono::milliseconds interval) {
    const auto process = startProcess(command, highPriority);
    if (!process) return std::nullopt;
    waitWhileCalling(*process, whileWaiting, interval);
    return exitCodeOf(*process);
}

}  // namespace qvr::platform
