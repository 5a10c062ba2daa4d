#pragma once
// The options the commands share (the program folder that holds qvr.cfg and qvr.dat, and the
// ROM and save folders that override what qvr.cfg says), and the one way each command opens
// that home: its state, its lock and its game database, with the same messages and exit codes.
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

// Exit codes of the commands that read qvr.dat.
inline constexpr int kExitNoDatabase = 3;       // no qvr.dat (the commands' own "nothing to do")
inline constexpr int kExitDamagedDatabase = 4;  // qvr.dat failed its CRC check or is damaged

// How a command uses the home.
struct HomeUse {
    std::string_view command;  // its name in every message
    // Writes into the home: holds the lock that the window holds on its home while it is open,
    // so that neither writes over what the other has just written.
    bool lock = false;
    // Needs the games of qvr.dat; without, what can be read of it is taken and the rest is
    // rebuilt (a scan).
    bool databaseRequired = true;
};

// A home as a command holds it while it runs.
struct OpenedHome {
    AppState app;
    std::optional<platform::ExclusiveLock> lock;
};

// Opens the home as QVR would start with it: the settings from qvr.cfg in the program folder, or
// the first-run defaults when there is none, then the overrides. Every folder is made absolute,
// so that the side lists and reports name full paths. What killed writers left in the program
// and save folders is cleared, as at QVR's start-up. Then the lock and the library from qvr.dat,
// as `use` asks. kExitSuccess, or the exit code with the reason on `err`: no --home was given
// and the home the rule chooses cannot be created (kExitFailure), another QVR holds the lock
// (kExitBusy), no qvr.dat (kExitNoDatabase), qvr.dat damaged (kExitDamagedDatabase).
int openHome(const HomeOptions& options, const HomeUse& use, std::ostream& err, OpenedHome& home);

// The configured emulator as start-up finds it (an executable given relative to the program
// folder lies there), and what a launch killed part way left undone finished, as at the
// window's start. Called with the home's lock held.
void decideEmulator(AppState& app, MessageSink& messages);

}  // namespace qvr::tool
