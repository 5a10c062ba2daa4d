#pragma once
// Where QVR keeps qvr.cfg, qvr.dat and the first-run ROM, save, snapshot and skins folders.
// The rule, in order: $QVR_HOME when set; else the folder QVR was started from when it already
// holds qvr.cfg (the portable way of keeping QVR beside its games); else the user's data
// folder: qvr in the system's folder for users' program data ($XDG_DATA_HOME/qvr, by default
// ~/.local/share/qvr; %LOCALAPPDATA%\qvr on Windows).
#include <optional>
#include <string>

namespace qvr {

enum class HomeSource { environment, startFolder, userData };

struct ProgramHome {
    std::string folder;
    HomeSource source = HomeSource::userData;
};

// What the rule looks at, gathered from the environment and the file system.
struct HomeFacts {
    std::optional<std::string> qvrHome;         // $QVR_HOME
    std::string startFolder;                    // the current folder at start-up
    bool startFolderHasSettings = false;        // a qvr.cfg there, whatever its case
    std::optional<std::string> userDataFolder;  // the system's folder for users' program data
};

// The rule itself. A relative $QVR_HOME is taken against the start folder. Without a user data
// folder (no $HOME) the start folder serves.
ProgramHome chooseProgramHome(const HomeFacts& facts);

// The facts of this process.
HomeFacts currentHomeFacts();

// Chooses the home of this process and creates it (with its parents) when it does not exist.
// nullopt when it cannot be created.
std::optional<ProgramHome> establishProgramHome();

// The rule in words, for --help.
extern const char* const kProgramHomeHelp;

}  // namespace qvr
