#pragma once
// The Scan command: rebuilds the game library from the ROM folder tree and saves it to
// qvr.dat. It runs on the caller's thread to its end; the caller's observer keeps the window
// painted and learns when each pass starts and ends.
#include <chrono>
#include <string>

#include "app/app_state.h"
#include "model/user_interaction.h"
#include "platform/atomic_file.h"

namespace qvr {

inline constexpr char kAppendScanQuestion[] = "Do you wish to perform an append scan?";
inline constexpr char kAppendScanCaption[] = "Scan Append";

// The threads that examine files: the number of cores (at least 1).
int defaultScanThreads();

struct ScanOptions {
    // Up to this many threads read, inflate, join and analyse images; 1 does all of it on the
    // caller's thread. The library and qvr.dat come out the same, byte for byte, either way.
    int threads = defaultScanThreads();
    // Every file is read again, none taken from the scan cache (which is written anew either
    // way). Without it, files whose stamps are those the last scan saw are not read at all.
    bool fullRead = false;
    // A file changed less than this long before the scan started is read again by the next
    // scan as well: file systems that keep coarse times (2 seconds on FAT) could hide a second
    // change within the same step.
    std::chrono::milliseconds settleTime{2000};
};

enum class ScanStatus {
    completed,       // the library and qvr.dat hold what the ROM folder holds, maybe nothing
    romPathMissing,  // nothing scanned: library and qvr.dat are left as they were
    failed,          // a write in the work folder failed: library and qvr.dat are as before
};

// What a scan tells the user interface besides progress (setRange / setPosition / keepAlive
// come once per folder and once per file examined).
class ScanObserver : public ProgressSink {
public:
    // A pass begins: empty the information panel, size and count texts, hide the game list,
    // show the progress bar and "Scanning... Please Wait...".
    virtual void passStarted() {}
    // A pass has ended with item 0 of the rebuilt list: hand its file name to the preview.
    virtual void handOverToPreview(const std::string& /*fileName*/) {}
    // A pass has ended and the library holds its records; item 0 of the rebuilt list has
    // already been handed to the preview. Rebuild the list (buildGameList), show the size and
    // count texts, select item 0, fill the panel, hide the progress bar and show the list.
    virtual void passFinished() {}
    // The whole scan has ended and the library is saved: repaint the preview, focus the list.
    virtual void scanFinished() {}
};

inline constexpr char kScanErrorCaption[] = "Scan Error!";

// The message of a scan that cannot run because the ROM folder is not there.
std::string romPathMissingMessage(const std::string& romPath);

struct ScanResult {
    ScanStatus status = ScanStatus::completed;
    std::string failure;  // what failed and why, when the scan failed
    int games = 0;
    int uniqueGames = 0;         // as the ROM report counts them (a lone game is unique)
    int problemArchives = 0;     // archives with errors or without ROMs, each counted once
    int filesReused = 0;         // files not read: unchanged since the last scan
    bool databaseSaved = false;  // qvr.dat holds the library (written, or already held it), also
                                 // when it now holds no games
    platform::WriteResult databaseWrite;  // how writing qvr.dat went, with the cause of a failure
    platform::WriteResult marksWrite;     // favourites and play history, when they moved
    double seconds = 0;
};

// The append question follows each pass only for a ROM folder on a CD-ROM drive (the user
// may have changed the disc), and only when the setting asks for it.
bool offersAppendScan(const FrontendSettings& settings, bool romPathOnCdRom);

// The Scan command: sets BusyFlag (and releases SelectionSignal once), lists both Japanese and
// non-Japanese games from now on, clears the library, runs one pass (more while the user
// answers Yes to the append question), finds the duplicates, lets each game found again keep
// its own options, favourite mark and play history, saves qvr.dat and the scan cache beside it
// (not used at all where the append question may come: a disc may have been changed under the
// same names), then clears
// BusyFlag and releases ResumePreviewSignal once. A ROM folder that is not there (a disc or
// drive not mounted) stops it before anything changes, with romPathMissingMessage. A scan that
// fails puts the library back as it was, leaves qvr.dat alone and tells the user why.
ScanResult runLibraryScan(AppState& app, SharedSignals& signals, ScanObserver& observer,
                          MessageSink& messages, const ScanOptions& options = {});

class ScanCache;

// One pass over the ROM folder tree, adding to the library without clearing it; with a cache,
// unchanged files are taken from it and what the others give is remembered in it. Throws
// ScanFailure when a write in the work folder fails.
void scanPass(AppState& app, ScanObserver& observer, const ScanOptions& options = {},
              ScanCache* cache = nullptr);

// The end of a pass for the user interface: item 0 of the library's list goes to the preview,
// then the observer learns that the pass has finished.
void finishPass(const AppState& app, ScanObserver& observer);

// The text a failed scan shows, from ScanResult::failure.
std::string scanFailureMessage(const std::string& failure);

}  // namespace qvr
