#pragma once
// The emulator's Windows build through Wine: the ROM path is given as a Wine drive path, and the
// run lasts until the emulator itself has ended, also when `wine` hands it on and returns early.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "emulator/emulator_runner.h"
#include "emulator/runner_choice.h"

namespace qvr {

using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// What Wine is given on top of our environment (`lookup` reads it): no debug output and no
// offer to install Mono or Gecko, which the emulator never needs, each unless the user has
// set it; and a UTF-8 character type when ours is not, so that a path beyond ASCII reaches
// the program as the file system spells it.
EnvironmentChanges wineEnvironment(const EnvironmentLookup& lookup);

std::unique_ptr<EmulatorRunner> makeWineRunner(RunnerProgram wine);

}  // namespace qvr
