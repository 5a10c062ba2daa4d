#pragma once
// The one place that starts the emulator. Which runner serves is chosen per build and system
// (runner_choice.h): the executable itself, the Windows build through Wine, or the DOS build
// through DOSBox. Each gives the emulator every path in the form the running program sees.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "emulator/command_line.h"
#include "model/emulator_setup.h"

namespace qvr {

enum class RunOutcome { ended, notStarted };

// How often the caller's window is kept painted while the emulator runs.
inline constexpr std::chrono::milliseconds kKeepAliveInterval{30};

struct EmulatorRun {
    RunOutcome outcome = RunOutcome::notStarted;
    int exitCode = 0;     // when ended; a program ended by a signal reports 128 plus the signal
    std::string problem;  // when not started and the runner can say why, in words for the user
};

// The game's file name while the emulator runs, the save folder that holds its files under that
// name, and how the game's files get their own names back after it.
struct RunNames {
    std::string fileName;
    std::string saveFolder;
    // Called once the run has ended and its last save state has been looked at, before the
    // save files are packed (on the save-data watcher's thread); empty when nothing was renamed.
    std::function<void()> restore;
};

class EmulatorRunner {
public:
    virtual ~EmulatorRunner() = default;
    // Why the emulator cannot be started at all (the program that runs it is missing), in words
    // for the user; empty when it can.
    virtual std::string problem() const { return {}; }
    // The save folder as the running emulator is to read it from its settings file: `stored`
    // is the folder text as configured, `folder` the same folder as an absolute path.
    virtual std::string saveDirectory(const std::string& stored,
                                      const std::string& /*folder*/) const {
        return stored;
    }
    // Before the run, before the save-data watcher starts: the name the emulator will know the
    // game by; the game's save files in `saveFolder` are given that name meanwhile.
    virtual RunNames prepareNames(const std::string& saveFolder, const std::string& fileName) {
        return {fileName, saveFolder, {}};
    }
    // Starts the emulator on `command` (its argument vector: never through a shell; its working
    // folder the emulator's; the ROM path last, as a path of this system) at high priority, and
    // returns when it has ended, the game's files named as `names` (from prepareNames) says.
    // While it runs, `keepAlive` is called every few tens of milliseconds on the caller's thread.
    virtual EmulatorRun run(const EmulatorCommandLine& command, const RunNames& names,
                            const std::function<void()>& keepAlive) = 0;
};

// Why `program` could not be started, from the system's error number, in words for the user.
std::string notStartedMessage(const std::string& program, int error);

// The runner for the configured emulator on this system. Wine and DOSBox are found on PATH or
// as named in "qvr-runners.ini" in `programFolder`; a missing one gives a runner whose problem()
// names the package to install.
std::unique_ptr<EmulatorRunner> makeEmulatorRunner(const EmulatorSetup& emulator,
                                                   const std::string& programFolder);

}  // namespace qvr
