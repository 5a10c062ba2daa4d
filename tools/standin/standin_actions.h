#pragma once
// A script of player actions for the stand-in emulator, written as one line of text
// (see tools/standin_emulator.cpp for the grammar).
#include <optional>
#include <string>
#include <vector>

namespace qvr::standin {

class StandinSession;

enum class ActionKind { screenshot, saveState, saveSram, changeSetting, sleep, exit };

struct Action {
    ActionKind kind = ActionKind::sleep;
    std::string text;      // screenshot: the extension; changeSetting: the key
    std::string value;     // changeSetting: the value
    int count = 1;         // saveState: how many saves
    int exitCode = 0;      // exit
    int milliseconds = 0;  // sleep: the pause; saveState: the pause between saves
};

struct ActionScript {
    std::vector<Action> actions;
    std::string error;  // empty when the whole text was understood
};

// The pause between repeated saves when the script names none: long enough that the whole
// seconds of the file times differ.
inline constexpr int kDefaultStateGapMs = 1100;

ActionScript parseActions(const std::string& text);

enum class RunOutcome { finished, failed };

struct RunResult {
    RunOutcome outcome = RunOutcome::finished;
    int exitCode = 0;     // from an exit action, else 0
    std::string failure;  // the action that could not write its file
};

// Runs the actions in order until the end, an exit action or the first write that fails.
RunResult runActions(const std::vector<Action>& actions, StandinSession& session);

}  // namespace qvr::standin
