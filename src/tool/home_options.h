#pragma once
// The options qvrtool scan and qvrtool report share: the program folder that holds qvr.cfg and
// qvr.dat, and the ROM and save folders that override what qvr.cfg says.
#include <optional>
#include <ostream>
#include <string>

#include "app/app_state.h"
#include "tool/commands.h"

namespace qvr::tool {

struct HomeOptions {
    std::optional<std::string> home;  // by default QVR's home rule decides
    std::optional<std::string> romPath;
    std::optional<std::string> savePath;
};

enum class OptionTaken { no, yes, missingValue };

// Takes arguments[i] (and the value after it, advancing i) when it is --home, --rom-path or
// --save-path.
OptionTaken takeHomeOption(const Arguments& arguments, size_t& i, HomeOptions& options);

// The help text of those options.
extern const char* const kHomeOptionsHelp;

// The program's state as QVR would start with it: the settings from qvr.cfg in the program
// folder, or the first-run defaults when there is none, then the overrides. Every folder is
// made absolute, so that the side lists and reports name full paths. What killed writers left
// in the program and save folders is cleared, as at QVR's start-up. False when no --home was
// given and the home the rule chooses cannot be created.
bool loadProgramState(const HomeOptions& options, AppState& app);

}  // namespace qvr::tool
