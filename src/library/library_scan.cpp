#include "library/library_scan.h"

#include <chrono>
#include <set>

#include "app/game_database.h"
#include "app/write_leftovers.h"
#include "library/duplicate_finder.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

int countProblemArchives(const GameLibrary& library) {
    std::set<std::string> archives;
    for (const auto& node : library.zipsWithErrors) archives.insert(node.path);
    for (const auto& node : library.zipsWithoutRoms) archives.insert(node.path);
    return int(archives.size());
}

int countUniqueGames(const GameLibrary& library) {
    // A lone game forms no group; the report counts it as one unique ROM all the same.
    if (library.gameCount() < 2) return library.gameCount();
    return library.uniqueJapCount + library.uniqueNonJapCount;
}

}  // namespace

bool offersAppendScan(const FrontendSettings& settings, bool romPathOnCdRom) {
    return settings.scanAppendPrompt != 0 && romPathOnCdRom;
}

ScanResult runLibraryScan(AppState& app, SharedSignals& signals, ScanObserver& observer,
                          MessageSink& messages) {
    const auto started = std::chrono::steady_clock::now();
    ScanResult result;
    {
        BusyPeriod busy(signals);
        signals.SelectionSignal.release();
        FrontendSettings& settings = app.settings();
        settings.showJapanese = 1;
        settings.showNonJapanese = 1;
        removeWriteLeftovers(app);
        clearLibrary(app.library);
        const bool askForAppend = offersAppendScan(
            settings, settings.scanAppendPrompt != 0 && platform::isCdRomDrive(settings.romPath));
        do {
            scanPass(app, signals, observer);
        } while (askForAppend && messages.askYesNo(kAppendScanQuestion, kAppendScanCaption));
        findDuplicates(app.library);
        result.databaseWrite = saveLibrary(app.databasePath(), app.library, app.defaultOptions());
        result.databaseSaved = result.databaseWrite.ok() && !app.library.empty();
    }
    observer.scanFinished();
    result.games = app.library.gameCount();
    result.uniqueGames = countUniqueGames(app.library);
    result.problemArchives = countProblemArchives(app.library);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace qvr
