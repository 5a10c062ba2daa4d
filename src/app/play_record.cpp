/*
 * Counts a played launch in the game's marks and saves them, reporting which of the three outcomes
 * happened.
 */
#include "app/play_record.h"

namespace qvr {

PlayRecorded recordPlay(AppState& app, const RomInfo& game, LaunchOutcome outcome,
                        std::chrono::system_clock::time_point start,
                        std::chrono::system_clock::time_point end) {
    // Short-circuit: recordRun is never reached for a launch that did not play.
    if (outcome != LaunchOutcome::played || !app.marks.recordRun(game, start, end))
        return PlayRecorded::notPlayed;
    return saveGameMarks(app.marksPath(), app.marks).ok() ? PlayRecorded::recorded
                                                          : PlayRecorded::notSaved;
}

}  // namespace qvr
