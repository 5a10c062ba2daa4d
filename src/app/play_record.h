#pragma once
// After a launch: the run counts in the game's play history, as the window and qvrtool launch
// both record it. Only a launch that played counts, and only a run of kShortestPlay or more.
#include <chrono>

#include "app/app_state.h"
#include "app/launch_game.h"

namespace qvr {

enum class PlayRecorded {
    notPlayed,  // the launch did not play, or the run was too short to be a play
    recorded,   // counted and the marks file written
    notSaved,   // counted in memory; the marks file could not be written
};

PlayRecorded recordPlay(AppState& app, const RomInfo& game, LaunchOutcome outcome,
                        std::chrono::system_clock::time_point start,
                        std::chrono::system_clock::time_point end);

}  // namespace qvr
