#include "emulator/wine_runner.h"

#include <atomic>
#include <cerrno>

#include "emulator/foreign_paths.h"
#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace qvr {

namespace {

// Carried by the emulator's process and everything Wine starts for it: how the emulator is
// found again after the `wine` that started it has ended.
constexpr char kRunMarkName[] = "QVR_EMULATOR_RUN";

bool namesUtf8(const std::string& locale) {
    std::string upper = locale;
    for (char& c : upper) c = platform::asciiUpper(c);
    return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
}

std::string newRunMark() {
    static std::atomic<unsigned> runs{0};
    return std::to_string(platform::processId()) + "." + std::to_string(++runs);
}

class WineRunner : public EmulatorRunner {
public:
    explicit WineRunner(RunnerProgram wine) : wine_(std::move(wine)) {}

    std::string saveDirectory(const std::string&, const std::string& folder) const override {
        return wineDrivePath(folder);
    }

    EmulatorRun run(const EmulatorCommandLine& command, const RunNames&,
                    const std::function<void()>& keepAlive) override {
        platform::ProcessCommand wine;
        wine.executable = wine_.program;
        wine.arguments = wine_.arguments;
        wine.arguments.push_back(command.process.executable);
        wine.arguments.insert(wine.arguments.end(), command.process.arguments.begin(),
                              command.process.arguments.end());
        // The ROM path comes last: the program sees it on Wine's drive Z:.
        if (!command.process.arguments.empty())
            wine.arguments.back() = wineDrivePath(wine.arguments.back());
        wine.workingFolder = command.process.workingFolder;
        wine.outputToErrors = true;
        wine.environment = wineEnvironment(platform::environmentVariable);
        const std::string runMark = newRunMark();
        wine.environment[kRunMarkName] = runMark;
        const std::string mark = std::string(kRunMarkName) + "=" + runMark;

        const auto exitCode = platform::runAndWait(wine, true, keepAlive, kKeepAliveInterval);
        if (!exitCode)
            return {RunOutcome::notStarted, 0, notStartedMessage(wine.executable, errno)};
        // `wine` may have handed the emulator on (to `start`, to a running wineserver's
        // process) and ended first: the run lasts as long as the emulator does.
        const std::string program = platform::baseName(command.process.executable);
        for (;;) {
            const std::vector<int> running = platform::findProcesses(mark, program);
            if (running.empty()) break;
            for (int pid : running) platform::waitUntilEnded(pid, keepAlive, kKeepAliveInterval);
        }
        return {RunOutcome::ended, *exitCode, {}};
    }

private:
    RunnerProgram wine_;
};

}  // namespace

EnvironmentChanges wineEnvironment(const EnvironmentLookup& lookup) {
    EnvironmentChanges changes;
    if (!lookup("WINEDEBUG")) changes["WINEDEBUG"] = "-all";
    if (!lookup("WINEDLLOVERRIDES")) changes["WINEDLLOVERRIDES"] = "mscoree,mshtml=";
    // The character type is the first of these that is set and not empty.
    std::string characterType;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const auto value = lookup(name);
        if (value && !value->empty()) {
            characterType = *value;
            break;
        }
    }
    if (!namesUtf8(characterType)) changes["LC_ALL"] = "C.UTF-8";
    return changes;
}

std::unique_ptr<EmulatorRunner> makeWineRunner(RunnerProgram wine) {
    return std::make_unique<WineRunner>(std::move(wine));
}

}  // namespace qvr
