#pragma once
// The one place that starts the emulator. Which runner serves is chosen from the emulator's
// setup; the direct runner starts the executable itself, and a runner through a compatibility
// layer for another build fits behind the same interface.
#include <functional>
#include <memory>

#include "emulator/command_line.h"
#include "model/emulator_setup.h"

namespace qvr {

enum class RunOutcome { ended, notStarted };

struct EmulatorRun {
    RunOutcome outcome = RunOutcome::notStarted;
    int exitCode = 0;  // when ended; a program ended by a signal reports 128 plus the signal
};

class EmulatorRunner {
public:
    virtual ~EmulatorRunner() = default;
    // Starts the emulator on `command` (its argument vector: never through a shell; its working
    // folder the emulator's) at high priority, and returns when it has ended. While it runs,
    // `keepAlive` is called every few tens of milliseconds on the caller's thread.
    virtual EmulatorRun run(const EmulatorCommandLine& command,
                            const std::function<void()>& keepAlive) = 0;
};

// The runner for the configured emulator: here the executable is started directly.
std::unique_ptr<EmulatorRunner> makeEmulatorRunner(const EmulatorSetup& emulator);

}  // namespace qvr
