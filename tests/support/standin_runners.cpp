/*
 * Builds the environments and configuration text that run the Windows program under Wine and the
 * DOS program under DOSBox, each kept inside a test folder.
 */
#include "support/standin_runners.h"

namespace qvr::test {

ChildEnvironment wineEnvironment(const std::string& folder) {
    // DISPLAY and WAYLAND_DISPLAY are given no value, so Wine finds no display to open.
    return {
        {"WINEPREFIX", folder + "/wineprefix"},
        {"WINEDEBUG", "-all"},
        {"WINEDLLOVERRIDES", "mscoree,mshtml="},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"HOME", folder + "/home"},
        {"LC_ALL", "C.UTF-8"},
    };
}

void stopWineServer(const ChildEnvironment& wine) {
    ChildCommand command;
    command.argv = {"wineserver", "-k"};
    // The same environment carries the same WINEPREFIX, so the server of that prefix is the one
    // told to stop.
    command.environment = wine;
    command.timeout = std::chrono::seconds(150);  // generous: the machine may be busy
    runChild(command);
}

std::string dosboxConfiguration(const std::vector<std::string>& commands) {
    std::string text =
        "[sdl]\nfullscreen=false\noutput=surface\n"
        "[cpu]\ncycles=max\n"
        "[mixer]\nnosound=true\n"
        "[speaker]\npcspeaker=false\n"
        "[sblaster]\nsbtype=none\n"
        "[gus]\ngus=false\n"
        "[midi]\nmpu401=none\nmididevice=none\n"
        "[dos]\nkeyboardlayout=none\n"
        "[autoexec]\n";
    for (const std::string& command : commands) text += command + "\n";
    // The closing exit ends DOSBox after the last command, so the child ends instead of waiting at
    // a prompt.
    return text + "exit\n";
}

ChildEnvironment dosboxEnvironment(const std::string& home) {
    return {
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"DISPLAY", std::nullopt},
        {"HOME", home},
    };
}

}  // namespace qvr::test
