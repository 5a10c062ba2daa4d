// A stand-in for the emulator, for tests and demonstrations. Started the way QVR starts the
// emulator (in the emulator's folder, the ROM as the last argument), it reads SAVEDIRECTORY
// from its settings file (zsnes.cfg or zsnesw.cfg in its working folder, any case), records
// what it was given, then acts as a player would: it takes screenshots, saves states and
// battery RAM into the save folder, changes a setting, waits, and ends with an exit code.
//
// Environment:
//   QVR_STANDIN_BUILD    "dos" or "windows": which settings file is its own. Unset: the build
//                        whose settings file exists (zsnes.cfg first), else dos.
//   QVR_STANDIN_RECORD   the record file (see standin/standin_record.h); default
//                        standin_args.txt in the working folder.
//   QVR_STANDIN_ACTIONS  what to do, in order: actions separated by commas, blanks around
//                        them ignored:
//     imag:EXT           a screenshot IMAGnnnn.EXT in the save folder, nnnn the first number
//                        that no IMAG file holds; EXT keeps its spelling. bmp is the
//                        emulator's 256 x 223 BMP (26-byte header), png and pcx pictures of the
//                        same size; any other extension of up to 3 letters or digits gives a
//                        file that is no picture.
//     state              the game's state, base name + ".zst", written anew.
//     state:N            N saves one after the other, 1100 ms apart (whole seconds differ).
//     state:N@MS         N saves, MS milliseconds apart (state:2@0: twice within one second).
//     srm                the game's battery RAM, base name + ".srm" (8 KiB).
//     setting:KEY=VALUE  sets KEY in the settings file (the value runs to the next comma).
//     sleep:MS           waits MS milliseconds.
//     exit:CODE          ends at once with CODE (0 to 255); without it the code is 0.
//   Example: QVR_STANDIN_ACTIONS="imag:bmp,state:3@300,srm,setting:FRAMESKIP=5,exit:3"
//
// The base name is the last argument's file name without folder and last extension. The
// stand-in ends with 125 when the actions are not understood or a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "emulator/emulator_file_lookup.h"
#include "platform/file_system.h"
#include "standin/standin_actions.h"
#include "standin/standin_record.h"
#include "standin/standin_session.h"

namespace {

using namespace qvr;

constexpr int kStandinFailed = 125;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

EmulatorBuild buildOf(const std::string& workingFolder) {
    std::string named = environment("QVR_STANDIN_BUILD");
    if (named == "windows") return EmulatorBuild::windows;
    if (named == "dos") return EmulatorBuild::dos;
    if (!findEmulatorFile(workingFolder, settingsFileName(EmulatorBuild::dos)) &&
        findEmulatorFile(workingFolder, settingsFileName(EmulatorBuild::windows)))
        return EmulatorBuild::windows;
    return EmulatorBuild::dos;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "standin_emulator: %s\n", message.c_str());
    return kStandinFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string workingFolder = platform::currentFolder();
    standin::StandinSession session(workingFolder, buildOf(workingFolder),
                                    arguments.empty() ? "" : arguments.back());

    std::string record = environment("QVR_STANDIN_RECORD");
    if (record.empty()) record = platform::joinPath(workingFolder, "standin_args.txt");
    if (!standin::writeStandinRecord(record, session, arguments))
        return fail("could not write " + record);

    standin::ActionScript script = standin::parseActions(environment("QVR_STANDIN_ACTIONS"));
    if (!script.error.empty()) return fail("QVR_STANDIN_ACTIONS " + script.error);
    standin::RunResult result = standin::runActions(script.actions, session);
    if (result.outcome == standin::RunOutcome::failed)
        return fail(result.failure + " in " + session.saveFolder());
    return result.exitCode;
}
