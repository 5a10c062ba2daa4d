#pragma once
// The process-wide state that the main window owns from start-up to shutdown, passed as a
// context object to the operations that need it (no globals).
#include <atomic>
#include <string>

#include "app/game_marks.h"
#include "model/emulator_setup.h"
#include "model/frontend_settings.h"
#include "model/game_library.h"
#include "platform/file_system.h"
#include "platform/sync.h"

namespace qvr {

// The signals and the flag that the user-interface thread, the preview thread and the
// save-data watcher pass each other. Created before the main window, closed at shutdown. What
// one thread guards for the others lives with that thread: PreviewLock with the preview
// thread's game name and picture (PreviewThread), SaveWatchLock with the watcher
// (SaveDataWatcher). BusyFlag is set and cleared through BusyPeriod only.
struct SharedSignals {
    platform::Signal SelectionSignal;  // the selected game changed
    platform::Signal StopPreviewSignal;
    platform::Signal PreviewEndedSignal;
    platform::Signal ResumePreviewSignal;  // a busy period has ended
    std::atomic<bool> BusyFlag{false};     // a scan, compression or game run is in progress
};

struct AppState {
    std::string programFolder;    // working folder at start-up: home of qvr.cfg and qvr.dat
    EmulatorSetup emulator;       // decided from settings().emulatorExe
    SettingsFileContents config;  // settings, colour scheme and defaultOptions (qvr.cfg)
    GameLibrary library;
    GameMarks marks;  // favourites and play history (qvrplay.dat)
    bool firstRunMode = false;
    int lastLaunchedIndex = -1;

    FrontendSettings& settings() { return config.settings; }
    const FrontendSettings& settings() const { return config.settings; }
    GameOptions& defaultOptions() { return config.defaultOptions; }
    std::string settingsPath() const { return programFolder + "/qvr.cfg"; }
    std::string databasePath() const { return programFolder + "/qvr.dat"; }
    std::string marksPath() const { return programFolder + "/" + kGameMarksFileName; }
    // A folder as the settings give it; a relative one lies in the program folder, whatever the
    // current folder is.
    std::string inProgramFolder(const std::string& path) const {
        if (platform::isAbsolutePath(path)) return path;
        return platform::joinPath(programFolder, path);
    }
};

// Marks a busy period (scan, compression, game run): sets BusyFlag, and when done clears it
// and releases ResumePreviewSignal once, unless a scan that follows at once ends the period
// with its own release (a compression followed by a rescan).
class BusyPeriod {
public:
    enum class Resume { atEnd, byFollowingScan };

    explicit BusyPeriod(SharedSignals& signals, Resume resume = Resume::atEnd)
        : signals_(signals), resume_(resume) {
        signals_.BusyFlag = true;
    }
    ~BusyPeriod() {
        signals_.BusyFlag = false;
        if (resume_ == Resume::atEnd) signals_.ResumePreviewSignal.release();
    }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

private:
    SharedSignals& signals_;
    Resume resume_;
};

}  // namespace qvr
