#pragma once
// The emulator QVR drives: the executable as configured, the folder it lives in (where its own
// settings files are kept) and its build, decided from the executable.
#include <string>

#include "model/emulator_build.h"

namespace qvr {

struct EmulatorSetup {
    std::string executable;  // as configured
    std::string folder;      // absolute; empty while no emulator is configured
    EmulatorBuild build = EmulatorBuild::dos;
};

}  // namespace qvr
