#pragma once
// After a run, the emulator's new screenshots become the game's numbered snapshots in the
// snapshot folder, in the configured picture format.
#include <string>
#include <vector>

#include "model/frontend_settings.h"

namespace qvr {

struct ScreenshotConversion {
    int converted = 0;     // snapshots written; their screenshots deleted
    int notConverted = 0;  // screenshots that did not decode or whose snapshot was not written:
                           // they stay in the save folder under their names
    // Of those, the ones that decoded but whose snapshot could not be written (a full snapshot
    // folder): they are still to be converted.
    std::vector<std::string> notWritten;
};

// Each screenshot (IMAG*.*) of `saveFolder`, in the order the folder lists them, is decoded (as
// BMP when its name holds ".BMP", after its header is replaced by SnapshotBmpHeader; as PNG
// when it holds ".PNG"; else as PCX) and written to the first free snapshot name of the game
// from "_1" on (names compared without regard to case). A screenshot that cannot be converted
// takes no number, so it never leaves a gap that would end the slideshow before the snapshots
// after it. A screenshot is deleted only after its snapshot has been written whole and is on
// the disk (the snapshots of a run are flushed together). The snapshot folder is created when
// it is missing.
ScreenshotConversion convertNewScreenshots(const std::string& saveFolder,
                                           const std::string& snapshotFolder,
                                           const std::string& gameFileName, SnapImageType type);

// The same for the screenshots of `saveFolder` named in `names`, in that order.
ScreenshotConversion convertScreenshots(const std::string& saveFolder,
                                        const std::vector<std::string>& names,
                                        const std::string& snapshotFolder,
                                        const std::string& gameFileName, SnapImageType type);

}  // namespace qvr
