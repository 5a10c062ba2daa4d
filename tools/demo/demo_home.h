#pragma once
// The demo home: a QVR home folder that works from its first start. It holds the demo's ROM
// collection (GAMES), the save, snapshot and skins folders, a stand-in emulator (ZSNES) that
// opens a window of its own, qvr.cfg written by QVR's own settings writer, and qvr.dat from a
// finished scan. A marker file claims the folder: the demo never empties a folder without it.
#include <cstddef>  // model/colour_scheme.h uses size_t without it
#include <string>

#include "model/colour_scheme.h"

namespace qvr::demo {

inline constexpr const char* kDemoMarkerName = ".qvr-demo-home";
inline constexpr const char* kDemoEmulatorPath = "ZSNES/ZSNESW.EXE";

enum class DemoHomeStatus {
    created,
    alreadyThere,  // a complete demo home was found and left as it is
    notDemoHome,   // the folder holds files but no marker: nothing was touched
    failed,        // a write or the scan failed; `failure` says which
};

struct DemoHomeResult {
    DemoHomeStatus status = DemoHomeStatus::failed;
    std::string failure;
    int games = 0;  // found by the scan (created only)
};

// What the demo home takes from outside: the window's parts are drawn by the user interface.
struct DemoHomeParts {
    std::string standinProgram;  // the interactive stand-in that the emulator script starts
    ColourScheme colours;        // the first-run skin's colours, which QVR's first start takes
};

// Makes the demo home in `folder` (an absolute path) unless a complete one is there; `reset`
// makes it anew. Nothing is written outside `folder`.
DemoHomeResult prepareDemoHome(const std::string& folder, const DemoHomeParts& parts, bool reset);

}  // namespace qvr::demo
