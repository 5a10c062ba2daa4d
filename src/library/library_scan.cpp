/*
 * Drives the Scan command. It checks the ROM folder before touching anything, then, inside a busy
 * period, sets the old library aside, runs the passes with or without the scan cache, finds
 * duplicates and carries identities over. It then writes qvr.dat, the marks and the cache. A
 * ScanFailure at any of these steps restores the old library. The helpers count the figures the
 * result reports and skip rewriting qvr.dat when it already holds the same encoded bytes.
 */
#include "library/library_scan.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "app/game_database.h"
#include "app/write_leftovers.h"
#include "archive/zip_archive.h"
#include "library/duplicate_finder.h"
#include "library/library_identity.h"
#include "library/scan_cache.h"
#include "library/scan_failure.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

int countProblemArchives(const GameLibrary& library) {
    // Paths go into one std::set, so an archive listed both with errors and without ROMs counts
    // once.
    std::set<std::string> archives;
    for (const auto& node : library.zipsWithErrors) archives.insert(node.path);
    for (const auto& node : library.zipsWithoutRoms) archives.insert(node.path);
    return int(archives.size());
}

int countUniqueGames(const GameLibrary& library) {
    // A lone game forms no group; the report counts it as one unique ROM all the same.
    if (library.gameCount() < 2) return library.gameCount();
    // With two or more games, the figure is the sum of the two unique counts the library holds.
    return library.uniqueJapCount + library.uniqueNonJapCount;
}

// qvr.dat already holds exactly `entry`, as its one entry "gamelist", the way saveLibrary
// writes it. Writing it again would give the same bytes (deflate at one level
// always gives the same output), so a rescan that found no change spares itself the level-9
// compression of the whole library and the flush.
bool databaseHolds(const std::string& path, const std::vector<uint8_t>& entry) {
    // A database that cannot be found cannot hold the entry, so it is written.
    const auto found = platform::resolvePath(path);
    if (!found) return false;
    UnzipArchive archive(*found);
    if (!archive.isOpen() || !archive.goToFirst().ok()) return false;
    const auto info = archive.currentInfo();
    // Name and size are checked first, so a library of a different length is turned away without
    // inflating anything.
    if (!info || info->name != "gamelist" || info->uncompressedSize != entry.size()) return false;
    std::vector<uint8_t> held;
    if (!archive.readCurrent(held, entry.size()).ok() || held != entry) return false;
    // Any entry after "gamelist" means the file is not as saveLibrary writes it, so it is written
    // anew.
    return archive.goToNext().status == ZipStatus::endOfList;
}

platform::WriteResult saveScannedLibrary(AppState& app, GameLibrary& library) {
    // Also releases own options equal to the general ones, as saving does.
    if (databaseHolds(app.databasePath(), encodeLibrary(library, app.defaultOptions()))) return {};
    return saveLibrary(app.databasePath(), library, app.defaultOptions());
}

}  // namespace

std::string romPathMissingMessage(const std::string& romPath) {
    return "The ROM path could not be found:\n\"" + romPath +
           "\"\nThe game list is left as it was.";
}

// hardware_concurrency may return 0 when it cannot tell, and max raises that to 1.
int defaultScanThreads() { return int(std::max(1u, std::thread::hardware_concurrency())); }

std::string scanFailureMessage(const std::string& failure) {
    return "The scan stopped: " + failure +
           ".\nThe game list and qvr.dat are left as they were before the scan.";
}

bool offersAppendScan(const FrontendSettings& settings, bool romPathOnCdRom) {
    return settings.scanAppendPrompt != 0 && romPathOnCdRom;
}

ScanResult runLibraryScan(AppState& app, SharedSignals& signals, ScanObserver& observer,
                          MessageSink& messages, const ScanOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    ScanResult result;
    // This check comes before the busy period and before the library moves, so a missing folder
    // changes nothing and scanFinished is not called.
    if (!platform::folderExists(app.settings().romPath)) {
        messages.showMessage(romPathMissingMessage(app.settings().romPath), kScanErrorCaption);
        result.status = ScanStatus::romPathMissing;
        return result;
    }
    {
        // The busy period is scoped to this block, so it has ended before scanFinished and before
        // any failure message is shown.
        BusyPeriod busy(signals);
        signals.SelectionSignal.release();
        FrontendSettings& settings = app.settings();
        settings.showJapanese = 1;
        settings.showNonJapanese = 1;
        // Kept until the scan has come through: a failed scan puts it back.
        GameLibrary previous = std::move(app.library);
        removeWriteLeftovers(app);
        clearLibrary(app.library);
        // The drive type is queried only when the setting is on; the repeated test inside
        // offersAppendScan then changes nothing.
        const bool askForAppend = offersAppendScan(
            settings, settings.scanAppendPrompt != 0 && platform::isCdRomDrive(settings.romPath));
        const std::string cachePath = scanCachePath(app.programFolder);
        std::optional<ScanCache> cache;
        if (!askForAppend) {
            // The cut-off handed to the cache is the wall clock in nanoseconds less the settle
            // time. With the default 2000 ms, that is 2,000,000,000 ns before now.
            const auto settle = std::chrono::nanoseconds(options.settleTime).count();
            cache.emplace(settings.romPath, platform::wallClockNs() - int64_t(settle));
            if (!options.fullRead) cache->load(cachePath);
        }
        try {
            // The first pass always runs. Later passes run only while the user answers Yes, and
            // each one adds to the same library.
            do {
                scanPass(app, observer, options, cache ? &*cache : nullptr);
            } while (askForAppend && messages.askYesNo(kAppendScanQuestion, kAppendScanCaption));
            findDuplicates(app.library);
            // This runs after duplicates are found and before the save, so the options and marks
            // carried over are in what is written.
            const bool marksMoved = keepGameIdentities(previous, app.library, app.marks);
            result.databaseWrite = saveScannedLibrary(app, app.library);
            result.databaseSaved = result.databaseWrite.ok();
            // The marks file is written only when some mark changed place.
            if (marksMoved) result.marksWrite = saveGameMarks(app.marksPath(), app.marks);
            if (cache) {
                result.filesReused = cache->reused();
                cache->save(cachePath);
            }
        } catch (const ScanFailure& failure) {
            // The old library returns, and finishPass rebuilds the list from it so the window
            // shows it again.
            app.library = std::move(previous);
            result.status = ScanStatus::failed;
            result.failure = failure.what();
            finishPass(app, observer);
        }
    }
    observer.scanFinished();
    if (result.status == ScanStatus::failed)
        messages.showMessage(scanFailureMessage(result.failure), kScanErrorCaption);
    // These figures come from whichever library stands now: the rescanned one, or the one put back
    // after a failure.
    result.games = app.library.gameCount();
    result.uniqueGames = countUniqueGames(app.library);
    result.problemArchives = countProblemArchives(app.library);
    // The time includes any append questions and the failure message the user had to close.
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace qvr
