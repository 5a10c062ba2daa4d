#pragma once
// Which runner starts the emulator: on Windows every build runs directly; elsewhere a native
// program (an ELF executable or a script) runs directly, the Windows build through Wine and the
// DOS build through DOSBox.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/emulator_build.h"

namespace qvr {

enum class RunnerKind { direct, wine, dosBox };
enum class HostSystem { windows, unix };

// The system QVR itself was built for.
HostSystem currentHostSystem();

// `head` is the start of the executable (a few bytes suffice); `build` is as detected from it.
RunnerKind chooseRunner(HostSystem host, EmulatorBuild build, std::span<const uint8_t> head);

// The runner for an executable on this system, reading the start of the file.
RunnerKind chooseRunnerFor(const std::string& executablePath, EmulatorBuild build);

// A program that starts the emulator, with the arguments given before the emulator's own.
struct RunnerProgram {
    std::string program;
    std::vector<std::string> arguments;
};

// The programs for Wine and DOSBox: by default "wine" and "dosbox" found on PATH; the user may
// name others, with extra arguments, in QVR's own small settings file "qvr-runners.ini" beside
// qvr.cfg, e.g.
//   [wine]
//   program=/opt/wine-staging/bin/wine
//   [dosbox]
//   program=dosbox-x
//   arguments=-nomenu
struct RunnerPrograms {
    RunnerProgram wine{"wine", {}};
    RunnerProgram dosBox{"dosbox", {}};
};

inline constexpr const char* kRunnerSettingsFileName = "qvr-runners.ini";

// Reads the settings text; unknown sections and keys are ignored, missing ones keep defaults.
RunnerPrograms parseRunnerPrograms(const std::string& text);

// Reads "qvr-runners.ini" from `folder`; the defaults when there is none.
RunnerPrograms loadRunnerPrograms(const std::string& folder);

// The message shown when the runner's program cannot be found: it names the Debian package that
// provides it.
std::string missingRunnerMessage(RunnerKind kind, const std::string& program);

}  // namespace qvr
