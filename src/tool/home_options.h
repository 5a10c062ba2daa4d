#pragma once
// The options qvrtool scan and qvrtool report share: the program folder that holds qvr.cfg and
// qvr.dat, and the ROM and save folders that override what qvr.cfg says.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "model/user_interaction.h"
#include "platform/single_instance.h"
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

// Every command that writes qvr.dat, qvr.cfg, save archives or the emulator's files holds the
// lock that the window holds on its home while it is open, so that neither writes over what
// the other has just written. Takes it into `lock`; false, with the reason on `err` (exit with
// kExitBusy), while another QVR holds it.
bool lockHome(const AppState& app, std::string_view command, std::ostream& err,
              std::optional<platform::ExclusiveLock>& lock);

// The configured emulator as start-up finds it (an executable given relative to the program
// folder lies there), and what a launch killed part way left undone finished, as at the
// window's start. Called with the home's lock held.
void decideEmulator(AppState& app, MessageSink& messages);

}  // namespace qvr::tool
