#include "emulator/emulator_runner.h"

#include "platform/process.h"

namespace qvr {

namespace {

// How often the caller's window is kept painted while the emulator runs.
constexpr std::chrono::milliseconds kKeepAliveInterval{30};

// Starts the executable itself: the emulator build runs natively.
class DirectRunner : public EmulatorRunner {
public:
    EmulatorRun run(const EmulatorCommandLine& command,
                    const std::function<void()>& keepAlive) override {
        const auto exitCode =
            platform::runAndWait(command.process, true, keepAlive, kKeepAliveInterval);
        if (!exitCode) return {RunOutcome::notStarted, 0};
        return {RunOutcome::ended, *exitCode};
    }
};

}  // namespace

std::unique_ptr<EmulatorRunner> makeEmulatorRunner(const EmulatorSetup&) {
    return std::make_unique<DirectRunner>();
}

}  // namespace qvr
