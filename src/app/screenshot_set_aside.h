#pragma once
// The emulator names its screenshots "IMAG*.*" in the save folder. Screenshots that are there
// before a run are set aside for its length, so that afterwards only the new ones become
// snapshots; then they are put back.
#include <string>

namespace qvr {

// Matches the emulator's screenshots, without regard to case.
inline constexpr char kScreenshotPattern[] = "IMAG*.*";

// Moves every screenshot file of `saveFolder` into the set-aside folder, qvrpictmp in the save
// folder. When that name is taken by anything but a real folder (a link above all), a fresh
// folder of its own takes its place, so no file is ever moved through a link. Returns the
// folder used, or an empty text when there was nothing to set aside.
std::string setAsideScreenshots(const std::string& saveFolder);

// Moves the screenshots back into `saveFolder` under their names, then empties and removes the
// set-aside folder. A screenshot whose name is taken in the save folder again stays set aside,
// and with it the folder: nothing set aside is ever deleted.
void restoreScreenshots(const std::string& saveFolder, const std::string& setAsideFolder);

}  // namespace qvr
