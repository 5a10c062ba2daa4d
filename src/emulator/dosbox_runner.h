#pragma once
// The emulator's DOS build through DOSBox. Only what the run needs is mounted: the emulator's
// folder as C: (its working folder, where it reads its settings), the save folder as D: (the
// settings file names it "D:\"), and a folder holding the ROM alone, under its DOS name, as E:.
// DOSBox leaves when the emulator ends. The mounts are links in a folder of the run's own, so no
// path of the user's is ever typed into DOSBox's command script.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/emulator_runner.h"
#include "emulator/runner_choice.h"

namespace qvr {

// The save folder as the DOS build sees it.
inline constexpr char kDosSaveDirectory[] = "D:\\";

// What the command script of one run types.
struct DosBoxScript {
    std::string runFolder;           // holds the links c, d and e that are mounted
    std::string program;             // the emulator's DOS name in C:, "ZSNES.EXE"
    std::vector<std::string> words;  // the switches, in order
    std::string romName;             // the ROM's DOS name in E:
};

// The DOSBox configuration for one run: full screen and full speed, as the emulator is started
// on DOS, then the mounts, the emulator and the exit. Nothing when a switch holds a character
// the DOS prompt would take as its own (quotes, redirection, pipes, variables, control
// characters) or the command tail grows past the 126 characters DOS passes.
std::optional<std::string> dosBoxConfiguration(const DosBoxScript& script);

// Clears the run folders ("qvr-dosbox-*" in the temporary folder) that killed runs left: only
// private folders of this user that no live run holds, and in them only what a run puts there
// (links, never followed, and the configuration); anything else keeps its folder. Returns how
// many went.
int removeStaleDosBoxRunFolders();

std::unique_ptr<EmulatorRunner> makeDosBoxRunner(RunnerProgram dosbox, std::string journalPath);

}  // namespace qvr
