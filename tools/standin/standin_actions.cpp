/*
 * Turns the comma-separated action text into Action values and runs them against a StandinSession.
 * parseActions splits at commas, trims each item and hands it to parseAction, which dispatches on
 * the name before the first colon and checks each number against a range; one item not understood
 * empties the whole script. runActions performs the actions in order through perform, which calls
 * the session's writer for each kind, and stops at an exit action or the first write that returns
 * nullopt.
 */
#include "standin/standin_actions.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <thread>

#include "standin/standin_session.h"

namespace qvr::standin {

namespace {

// Blanks are spaces and tabs only; an empty or all-blank text gives "", otherwise the span from
// the first to the last non-blank is kept, so " a b " gives "a b".
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> number(const std::string& text, int low, int high) {
    int value = 0;
    // from_chars takes no '+' and no leading blanks and must consume the whole text: "12x", "" and
    // " 5" are all rejected, as is any value outside low..high.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

Action actionOf(ActionKind kind) {
    Action action;
    action.kind = kind;
    return action;
}

// One to three letters or digits; the cast keeps isalnum defined for bytes above 127.
bool isExtension(const std::string& text) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// "COUNT" or "COUNT@GAP" after "state:".
std::optional<Action> stateAction(const std::string& argument) {
    Action action = actionOf(ActionKind::saveState);
    action.milliseconds = kDefaultStateGapMs;
    // Bare "state" arrives with an empty argument and means one save, the count staying 1.
    if (argument.empty()) return action;
    size_t at = argument.find('@');
    // Without '@', substr(0, npos) is the whole argument. "3@300" gives count 3 and gap 300;
    // "@300" fails because the empty count is no number.
    std::optional<int> count = number(argument.substr(0, at), 1, 1000);
    if (!count) return std::nullopt;
    action.count = *count;
    if (at != std::string::npos) {
        std::optional<int> gap = number(argument.substr(at + 1), 0, 600000);
        if (!gap) return std::nullopt;
        action.milliseconds = *gap;
    }
    return action;
}

std::optional<Action> settingAction(const std::string& argument) {
    size_t equals = argument.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string key = trimmed(argument.substr(0, equals));
    if (key.empty()) return std::nullopt;
    Action action = actionOf(ActionKind::changeSetting);
    action.text = key;
    // The value may be empty ("KEY=" sets an empty value) and holds no comma, since parseActions
    // has already split there.
    action.value = trimmed(argument.substr(equals + 1));
    return action;
}

std::optional<Action> parseAction(const std::string& item) {
    size_t colon = item.find(':');
    std::string name = item.substr(0, colon);
    bool hasArgument = colon != std::string::npos;
    std::string argument = hasArgument ? item.substr(colon + 1) : "";
    // An imag item with a bad extension matches no later name and is rejected at the end.
    if (name == "imag" && isExtension(argument)) {
        Action action = actionOf(ActionKind::screenshot);
        action.text = argument;
        return action;
    }
    if (name == "state")
        return hasArgument && argument.empty() ? std::nullopt : stateAction(argument);
    // srm takes no argument: "srm:" falls through and is rejected.
    if (name == "srm" && !hasArgument) return actionOf(ActionKind::saveSram);
    if (name == "setting") return settingAction(argument);
    if (name == "sleep") {
        std::optional<int> ms = number(argument, 0, 600000);
        if (!ms) return std::nullopt;
        Action action = actionOf(ActionKind::sleep);
        action.milliseconds = *ms;
        return action;
    }
    if (name == "exit") {
        std::optional<int> code = number(argument, 0, 255);
        if (!code) return std::nullopt;
        Action action = actionOf(ActionKind::exit);
        action.exitCode = *code;
        return action;
    }
    return std::nullopt;
}

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::optional<std::string> saveStates(const Action& action, StandinSession& session) {
    std::optional<std::string> path;
    // The pause comes only between saves: state:3@300 saves, waits 300 ms, saves, waits 300 ms and
    // saves. A failed save returns nullopt although the earlier files stay written; otherwise the
    // last path is returned.
    for (int i = 0; i < action.count; ++i) {
        if (i > 0) pause(action.milliseconds);
        if (!(path = session.saveState())) return std::nullopt;
    }
    return path;
}

// The file the action wrote, nullopt when it failed; actions that write nothing give "".
std::optional<std::string> perform(const Action& action, StandinSession& session) {
    switch (action.kind) {
        case ActionKind::screenshot:
            return session.takeScreenshot(action.text);
        case ActionKind::saveState:
            return saveStates(action, session);
        case ActionKind::saveSram:
            return session.saveSram();
        case ActionKind::changeSetting:
            return session.changeSetting(action.text, action.value);
        case ActionKind::sleep:
            pause(action.milliseconds);
            // An engaged empty string, so runActions counts the sleep as done.
            return "";
        case ActionKind::exit:
            return "";
    }
    return "";
}

std::string describe(const Action& action) {
    switch (action.kind) {
        case ActionKind::screenshot:
            return "screenshot ." + action.text;
        case ActionKind::saveState:
            return "save state";
        case ActionKind::saveSram:
            return "battery RAM";
        case ActionKind::changeSetting:
            return "setting " + action.text;
        case ActionKind::sleep:
        // Neither kind can fail in runActions, so this text never reaches a failure message.
        case ActionKind::exit:
            break;
    }
    return "action";
}

}  // namespace

ActionScript parseActions(const std::string& text) {
    ActionScript script;
    size_t start = 0;
    // The <= gives an empty text, or one ending in a comma, one more pass with an empty item,
    // which is skipped: "" gives no actions and "srm,,sleep:5," gives two.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = trimmed(text.substr(start, comma - start));
        if (!item.empty()) {
            std::optional<Action> action = parseAction(item);
            if (!action) {
                script.error = "not understood: \"" + item + "\"";
                // Clearing keeps a half-understood script from running any of its items.
                script.actions.clear();
                return script;
            }
            script.actions.push_back(*action);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return script;
}

RunResult runActions(const std::vector<Action>& actions, StandinSession& session) {
    for (const Action& action : actions) {
        // Actions after an exit never run; its code becomes the run's exit code.
        if (action.kind == ActionKind::exit) return {RunOutcome::finished, action.exitCode, ""};
        // A failure carries exit code 0 and a text such as "could not write the save state".
        if (!perform(action, session))
            return {RunOutcome::failed, 0, "could not write the " + describe(action)};
    }
    // Reaching the end gives finished, exit code 0 and no failure text.
    return {};
}

}  // namespace qvr::standin
