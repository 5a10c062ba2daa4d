#pragma once
// The demo home: a QVR home folder that works from its first start. It holds the demo's ROM
// collection (GAMES), the save, snapshot and skins folders, a stand-in emulator (ZSNES) that
// opens a window of its own, qvr.cfg written by QVR's own settings writer, and qvr.dat from a
// finished scan. A marker file claims the folder and lists what the generator made there: the
// demo never touches a folder without one in the generator's words, and only a reset removes
// anything, and then only what the marker lists.
#include <cstddef>  // model/colour_scheme.h uses size_t without it
#include <cstdint>
#include <string>

#include "model/colour_scheme.h"

namespace qvr::demo {

inline constexpr const char* kDemoMarkerName = ".qvr-demo-home";
inline constexpr const char* kDemoEmulatorPath = "ZSNES/ZSNESW.EXE";
inline constexpr const char* kDemoSettingsPath = "ZSNES/zsnesw.cfg";
inline constexpr const char* kDemoGuiSettingsPath = "ZSNES/zguicfgw.dat";
// The GUI settings file reaches one byte past the highest offset QVR edits.
inline constexpr size_t kDemoGuiSettingsSize = 13183;
inline constexpr uint8_t kDemoSaveSlots = 3;

enum class DemoHomeStatus {
    created,
    alreadyThere,  // a demo home was found and left as it is
    notDemoHome,   // the folder holds files but no marker of the generator's: nothing was touched
    needsReset,    // a demo home moved from elsewhere or left half made: `failure` says which;
                   // nothing was touched, and a reset makes it anew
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

// Makes the demo home in `folder` (an absolute path) unless one is there; `reset` removes what
// the generator made (the user's own files stay) and makes it anew. Nothing is written outside
// `folder`.
DemoHomeResult prepareDemoHome(const std::string& folder, const DemoHomeParts& parts, bool reset);

}  // namespace qvr::demo
