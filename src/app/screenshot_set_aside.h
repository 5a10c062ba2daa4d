#pragma once
// The emulator names its screenshots "IMAG*.*" in the save folder. Screenshots that are there
// before a run are set aside for its length, so that afterwards only the new ones become
// snapshots; then they are put back.
#include <string>
#include <vector>

namespace qvr {

// Matches the emulator's screenshots, without regard to case.
inline constexpr char kScreenshotPattern[] = "IMAG*.*";

// What one launch set aside: its folder and the names it moved there.
struct SetAsideScreenshots {
    std::string folder;  // empty when nothing was set aside
    std::vector<std::string> names;
};

// The record of the screenshots set aside, beside qvr.cfg: a launch killed during the run left
// them in their folder, and the next one puts them back.
std::string setAsideJournalPath(const std::string& programFolder);

// Moves every screenshot file of `saveFolder` into a folder of its own made afresh in the save
// folder, "qvrpictmp-" and a random ending, after recording them in the journal. No folder of
// a fixed name is used: one of the user's (or a link) may hold it.
SetAsideScreenshots setAsideScreenshots(const std::string& saveFolder,
                                        const std::string& journalPath);

// Moves the screenshots back into `saveFolder` under their names, then removes the set-aside
// folder when it is empty and forgets the record. A screenshot whose name is taken in the save
// folder again stays set aside, and with it the folder: nothing set aside is ever deleted, and
// nothing QVR did not put there is touched.
void restoreScreenshots(const std::string& saveFolder, const SetAsideScreenshots& setAside,
                        const std::string& journalPath);

// The next start or launch: what a killed launch set aside goes back. Only a folder of QVR's
// name directly in the save folder the record names is acted on.
void restoreInterruptedSetAside(const std::string& journalPath);

}  // namespace qvr
