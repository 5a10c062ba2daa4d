#pragma once
// Screenshots of a run that decoded but could not be written as snapshots (a full snapshot
// folder) stay in the save folder. They are recorded beside qvr.cfg with the game they belong
// to, so that a later launch converts them as that game's snapshots instead of setting them
// aside as the user's own.
#include <string>
#include <vector>

#include "model/frontend_settings.h"

namespace qvr {

std::string pendingScreenshotsPath(const std::string& programFolder);

// Adds `names` (screenshots in `saveFolder`) as still to be converted for `gameFileName`.
// Records of another save folder give way.
void recordPendingScreenshots(const std::string& journalPath, const std::string& saveFolder,
                              const std::string& gameFileName,
                              const std::vector<std::string>& names);

// Converts the recorded screenshots of `saveFolder` that are still there as they were, each as
// its own game's snapshot. Those whose snapshot again could not be written stay recorded; the
// others are forgotten (one that no longer decodes is the user's from now on). Returns how many
// were converted.
int convertPendingScreenshots(const std::string& journalPath, const std::string& saveFolder,
                              const std::string& snapshotFolder, SnapImageType type);

}  // namespace qvr
