/*
 * Builds the runner that starts the emulator and turns a failed start into words for the user.
 * makeEmulatorRunner checks the configured executable and lets chooseRunnerFor pick either a
 * direct start or a start through Wine or DOSBox. For Wine or DOSBox it looks the program up on
 * PATH and hands the found path to that runner. When the program is absent it returns
 * MissingRunner, whose problem() and run() both give the same text.
 */
#include "emulator/emulator_runner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "emulator/dos_name_swap.h"
#include "emulator/dosbox_runner.h"
#include "emulator/runner_choice.h"
#include "emulator/wine_runner.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace qvr {

namespace {

// Starts the executable itself: the emulator build runs natively.
class DirectRunner : public EmulatorRunner {
public:
    EmulatorRun run(const EmulatorCommandLine& command, const RunNames&,
                    const std::function<void()>& keepAlive) override {
        // No exit code means the process did not start; the error number is taken at once, before
        // any other call can change errno.
        const auto exitCode =
            platform::runAndWait(command.process, true, keepAlive, kKeepAliveInterval);
        if (!exitCode)
            return {RunOutcome::notStarted, 0,
                    notStartedMessage(command.process.executable, errno)};
        return {RunOutcome::ended, *exitCode, {}};
    }
};

// The build needs Wine or DOSBox and it is not there.
class MissingRunner : public EmulatorRunner {
public:
    explicit MissingRunner(std::string message) : message_(std::move(message)) {}
    // Lets the caller show the missing-program text before any run is tried.
    std::string problem() const override { return message_; }
    EmulatorRun run(const EmulatorCommandLine&, const RunNames&,
                    const std::function<void()>&) override {
        return {RunOutcome::notStarted, 0, message_};
    }

private:
    std::string message_;
};

}  // namespace

std::string notStartedMessage(const std::string& program, int error) {
    std::string cause;
    // Permission errors, a bad file format and missing files each get their own hint; any other
    // number falls back to strerror's text plus a full stop, on the line below the one naming the
    // program.
    switch (error) {
        case EACCES:
        case EPERM:
            cause =
                "It may not be run: the file is not marked as executable (chmod +x), or its "
                "folder does not allow programs to run.";
            break;
        case ENOEXEC:
            cause =
                "It is not a program this system can run: the file may be damaged or "
                "incomplete.";
            break;
        case ENOENT:
        case ENOTDIR:
            cause = "The file, its folder or a program it needs is missing.";
            break;
        default:
            cause = std::string(std::strerror(error)) + ".";
            break;
    }
    return "\"" + program + "\" could not be started.\n" + cause;
}

std::unique_ptr<EmulatorRunner> makeEmulatorRunner(const EmulatorSetup& emulator,
                                                   const std::string& programFolder) {
    const std::string executable =
        platform::joinPath(emulator.folder, platform::baseName(emulator.executable));
    // Without an emulator there is nothing to run through anything: the start simply fails.
    if (emulator.folder.empty() || !platform::resolvePath(executable))
        return std::make_unique<DirectRunner>();
    // The first bytes of the resolved file decide, so a native file runs directly even when the
    // build is the Windows or DOS one.
    const RunnerKind kind = chooseRunnerFor(*platform::resolvePath(executable), emulator.build);
    if (kind == RunnerKind::direct) return std::make_unique<DirectRunner>();

    const RunnerPrograms programs = loadRunnerPrograms(programFolder);
    RunnerProgram program = kind == RunnerKind::wine ? programs.wine : programs.dosBox;
    // An unset PATH is searched as an empty one; the found full path then replaces the bare
    // program name.
    const auto found = platform::findProgramOnPath(
        program.program, platform::environmentVariable("PATH").value_or(""));
    if (!found) return std::make_unique<MissingRunner>(missingRunnerMessage(kind, program.program));
    program.program = *found;
    if (kind == RunnerKind::wine) return makeWineRunner(std::move(program));
    return makeDosBoxRunner(std::move(program), dosNameJournalPath(programFolder));
}

}  // namespace qvr
