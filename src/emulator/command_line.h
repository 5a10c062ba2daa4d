#pragma once
// The command that starts the emulator on one game.
#include <string>

#include "model/emulator_setup.h"
#include "model/game_options.h"
#include "platform/process.h"

namespace qvr {

class MessageSink;
struct FrontendSettings;
struct RomInfo;

struct EmulatorCommandLine {
    // The executable as configured, two blanks, the switches and the quoted ROM path: what a
    // Windows build passes on and what users see. It never reaches a shell.
    std::string text;
    // The same command for starting the process: each switch word and the ROM path are
    // separate arguments, without quotes.
    platform::ProcessCommand process;
};

// Builds the command from the effective record `options`, without touching any file. Switches
// come only for the DOS build; the words of `extraSwitches`, split as a
// command line is (splitCommandLine), follow them for either build, and
// the ROM path comes last. process.executable is the configured path and workingFolder empty:
// buildCommandLine fills both in.
EmulatorCommandLine composeCommandLine(const RomInfo& game, const GameOptions& options,
                                       EmulatorBuild build, const FrontendSettings& settings);

// The launch command for `game`. When the game has its own record, it is first written into
// both emulator files (text settings file first) and used; otherwise defaultOptions are used
// and no file is touched. The process runs the executable found (without regard to case) in
// the emulator's folder, with that folder as its working folder.
EmulatorCommandLine buildCommandLine(const RomInfo& game, const EmulatorSetup& emulator,
                                     const GameOptions& defaultOptions,
                                     const FrontendSettings& settings, MessageSink& messages);

}  // namespace qvr
