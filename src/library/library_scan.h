#pragma once
// The Scan command: rebuilds the game library from the ROM folder tree and saves it to
// qvr.dat. It runs on the caller's thread to its end; the caller's observer keeps the window
// painted and learns when each pass starts and ends.
#include <string>

#include "app/app_state.h"
#include "model/user_interaction.h"
#include "platform/atomic_file.h"

namespace qvr {

inline constexpr char kAppendScanQuestion[] = "Do you wish to perform an append scan?";
inline constexpr char kAppendScanCaption[] = "Scan Append";

// What a scan tells the user interface besides progress (setRange / setPosition / keepAlive
// come once per folder and once per file examined).
class ScanObserver : public ProgressSink {
public:
    // A pass begins: empty the information panel, size and count texts, hide the game list,
    // show the progress bar and "Scanning... Please Wait...".
    virtual void passStarted() {}
    // A pass has ended and the library holds its records; item 0 of the rebuilt list has
    // already been handed to the preview. Rebuild the list (buildGameList), show the size and
    // count texts, select item 0, fill the panel, hide the progress bar and show the list.
    virtual void passFinished() {}
    // The whole scan has ended and the library is saved: repaint the preview, focus the list.
    virtual void scanFinished() {}
};

struct ScanResult {
    int games = 0;
    int uniqueGames = 0;         // as the ROM report counts them (a lone game is unique)
    int problemArchives = 0;     // archives with errors or without ROMs, each counted once
    bool databaseSaved = false;  // qvr.dat written (never for an empty library, which keeps
                                 // the old file)
    platform::WriteResult databaseWrite;  // how writing qvr.dat went, with the cause of a failure
    double seconds = 0;
};

// The append question follows each pass only for a ROM folder on a CD-ROM drive (the user
// may have changed the disc), and only when the setting asks for it.
bool offersAppendScan(const FrontendSettings& settings, bool romPathOnCdRom);

// The Scan command: sets BusyFlag (and releases SelectionSignal once), lists both Japanese and
// non-Japanese games from now on, clears the library, runs one pass (more while the user
// answers Yes to the append question), finds the duplicates, saves qvr.dat, then clears
// BusyFlag and releases ResumePreviewSignal once.
ScanResult runLibraryScan(AppState& app, SharedSignals& signals, ScanObserver& observer,
                          MessageSink& messages);

// One pass over the ROM folder tree, adding to the library without clearing it.
void scanPass(AppState& app, SharedSignals& signals, ScanObserver& observer);

}  // namespace qvr
