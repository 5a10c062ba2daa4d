#pragma once
// The Compress command: every listed game that is still a raw ROM file is packed into a zip
// archive of its own beside it, every game's loose save files into its save archive in the save
// folder; save files whose game already has a save archive are set aside in qvr_save_exists,
// and save data of no listed game is moved into qvr_unmatched. No source file is deleted before
// the archive that takes it has been written under a temporary name, closed, read back equal to
// its files and put in its place: a failure anywhere leaves every file of that archive where it
// was, and the user is told what was not compressed.
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "library/compression_plan.h"
#include "library/library_scan.h"
#include "model/user_interaction.h"

namespace qvr {

inline constexpr char kCompressErrorCaption[] = "Compress Error!";

// What the user interface shows besides progress.
class CompressionObserver : public ProgressSink {
public:
    // Hide the game list, show the progress bar and "Compressing... Please Wait...", repaint.
    virtual void compressionStarted() {}
    // The files are done (BusyFlag is clear): hide "Compressing... Please Wait...", repaint.
    virtual void compressionFinished() {}
};

enum class CompressionProblem {
    unreadableFile,    // a file of the archive could not be read
    notWritten,        // writing or closing the archive failed (a full disk, an I/O error)
    notVerified,       // the archive did not read back equal to its files
    notPlaced,         // the verified archive could not take its name
    archiveAppeared,   // a file of the archive's name appeared meanwhile: it is left alone
    folderUnsafe,      // the game's folder is a link or lies outside the ROM folder
    setAsideUnusable,  // the set-aside folder cannot be made, or is a link
    notMoved,          // the file could not be moved into the set-aside folder
    notFlushed,        // the archive is in place, but could not be flushed to the disk
    archiveDiffers,    // the game's ROM archive exists but does not hold its ROM as it is
};

struct CompressionFailure {
    std::string what;  // the game (and which archive), or the file that was not moved
    CompressionProblem problem;
    int error = 0;            // errno of the step that failed, when known
    std::string folder = {};  // the folder the archive was to be written in, when not written
};

struct CompressionResult {
    bool ran = false;               // false: no listed game, nothing happened
    bool romFolderOnCdRom = false;  // no ROM was packed, and no rescan follows
    int archivesMade = 0;
    int romArchivesMade = 0;  // of archivesMade, those of ROMs; the rest are save archives
    int filesPacked = 0;
    int filesSetAside = 0;   // into qvr_save_exists
    int filesUnmatched = 0;  // into qvr_unmatched
    // ROM files that a killed run left beside their finished archive, found equal to its
    // entries and deleted.
    int leftoversRemoved = 0;
    uint64_t bytesPacked = 0;      // the packed files' sizes
    uint64_t bytesInArchives = 0;  // the new archives' sizes
    std::vector<CompressionFailure> failures;

    // The caller scans the library next (its files have changed); the scan ends the busy period.
    bool rescanFollows() const { return ran && !romFolderOnCdRom; }
};

// The ROM and save folders of the settings, absolute, and whether the ROM folder is on a disc.
CompressionFolders compressionFolders(const AppState& app);

// Compresses the listed games (in list order) and moves the unmatched save data; up to
// `threads` archives are written at once (the result is the same with 1). Sets BusyFlag for its
// duration; when no rescan follows it also releases ResumePreviewSignal once, otherwise the scan
// that follows ends the busy period.
CompressionResult compressLibrary(const AppState& app, SharedSignals& signals,
                                  const std::vector<const RomInfo*>& listedGames,
                                  CompressionObserver& observer,
                                  int threads = defaultScanThreads());

// The one message that tells what was not compressed and why; empty when nothing failed.
std::string compressionFailureMessage(const std::vector<CompressionFailure>& failures);

// The words of a problem, as the message and the command-line tool give them.
const char* compressionProblemText(CompressionProblem problem);
// The same for one failure, with its cause where one is known: a folder that cannot be written
// into is named as such, a full disk as a full disk.
std::string compressionFailureText(const CompressionFailure& failure);

}  // namespace qvr
