#pragma once
// The process-wide state that the main window owns from start-up to shutdown, passed as a
// context object to the operations that need it (no globals).
#include <atomic>
#include <mutex>
#include <string>

#include "app/game_marks.h"
#include "app/preview_picture.h"
#include "model/emulator_setup.h"
#include "model/frontend_settings.h"
#include "model/game_library.h"
#include "platform/file_system.h"
#include "platform/sync.h"

namespace qvr {

// The objects shared by the user-interface thread, the preview thread and the save-data
// watcher. Created before the main window, closed at shutdown.
struct SharedSignals {
    std::mutex PreviewLock;            // guards PreviewGameName and Preview
    std::mutex SaveWatchLock;          // held by a save-data watcher for its whole run
    platform::Signal SelectionSignal;  // the selected game changed
    platform::Signal StopPreviewSignal;
    platform::Signal PreviewEndedSignal;
    platform::Signal ResumePreviewSignal;  // a busy period has ended
    std::atomic<bool> BusyFlag{false};     // a scan, compression or game run is in progress
    std::string PreviewGameName;           // under PreviewLock
    PreviewPicture Preview;                // under PreviewLock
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
// and releases ResumePreviewSignal once.
class BusyPeriod {
public:
    explicit BusyPeriod(SharedSignals& signals) : signals_(signals) { signals_.BusyFlag = true; }
    ~BusyPeriod() {
        signals_.BusyFlag = false;
        signals_.ResumePreviewSignal.release();
    }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

private:
    SharedSignals& signals_;
};

}  // namespace qvr
