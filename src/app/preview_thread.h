#pragma once
// The snapshot slideshow's worker thread. It shows the selected game's snapshots 1, 2, ..., K
// one after the other with the slideshow delay between them and starts again at 1; a single
// snapshot stays; a game without snapshots gets the no-snapshot picture. It never touches a
// widget: it hands each picture over under PreviewLock and asks for a repaint.
//
// It owns what it shares with the user-interface thread: PreviewLock, the selected game's name
// (PreviewGameName) and the preview picture, each reached through an operation below. The rest
// of its protocol goes through the shared signals: SelectionSignal (start again from snapshot
// 1), StopPreviewSignal (end; it wins over a selection), BusyFlag (parked until
// ResumePreviewSignal) and PreviewEndedSignal (released as its last act).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/app_state.h"
#include "app/preview_picture.h"
#include "app/snapshot_files.h"

namespace qvr {

// What the thread reads of the settings; it keeps its own copy.
struct PreviewSettings {
    std::string snapshotFolder;
    SnapImageType snapImageType = SnapImageType::bmp;
    std::chrono::milliseconds wait{4000};  // between two snapshots
};

// The settings' snapshot folder (a relative one in the program folder, whatever the current
// folder is while a game runs), type and slideshow delay; a delay outside 1..30 seconds (a
// damaged settings file) is brought into that range.
PreviewSettings previewSettingsOf(const AppState& app);

class PreviewThread {
public:
    // What the thread is about to do or has just seen, told on the thread to whoever watches
    // it (a test waits for these instead of for time to pass).
    enum class Step {
        waiting,     // a wait for a stop or a selection, with the wait time, begins
        waitRanOut,  // ...and ran out
        parked,      // a wait for the end of a busy period begins
    };
    using StepWatch = std::function<void(Step)>;

    // `repaintRequested` is called on the thread after the preview picture has changed; the
    // user interface turns it into a queued repaint of the preview area. Painting, hand-overs
    // and new no-snapshot pictures may come before the thread is started.
    PreviewThread(SharedSignals& signals, SnapshotFiles& files,
                  std::function<void()> repaintRequested, StepWatch stepTaken = {});
    // Ends a thread that is still running (a window that never closed) and joins it.
    ~PreviewThread();
    PreviewThread(const PreviewThread&) = delete;
    PreviewThread& operator=(const PreviewThread&) = delete;

    // Starts the slideshow once. `gameCount` is the number of games in the library.
    void StartPreviewThread(PreviewSettings settings, int32_t gameCount);
    // New snapshot settings, used from the next snapshot on.
    void setSettings(PreviewSettings settings);
    // The library has changed: with no game the thread only waits.
    void setGameCount(int32_t gameCount);

    // Handing over a new selection: the game whose snapshots are shown from now on. The
    // slideshow starts again from snapshot 1 when SelectionSignal or ResumePreviewSignal is
    // released.
    void handOver(const std::string& fileName);
    // The game last handed over (empty until one was).
    std::string handedOver();
    // The no-snapshot pictures: the skin's "nosnap" (null when the skin has none) and the
    // program's own. A preview that shows the no-snapshot picture shows the skin's new one at
    // once; true when it changed and must be repainted.
    bool setSkinNoSnapshot(std::shared_ptr<const Picture> picture);
    void setBuiltInNoSnapshot(std::shared_ptr<const Picture> picture);
    // Calls `draw` with the preview picture while holding PreviewLock, so that the picture is
    // never released while it is drawn; nothing while the preview is empty.
    void paint(const std::function<void(const Picture&)>& draw);
    // The preview shows the no-snapshot picture.
    bool showsNoSnapshot();

private:
    enum class Wake { stop, selection, timeout, resumed };

    void run();
    PreviewSettings settings();
    Wake waitForSelection(std::chrono::milliseconds timeout);
    Wake waitForResume();
    void showSnapshot(const PreviewSettings& settings);
    void handOver(std::optional<Picture> loaded, const std::string& gameName);

    SharedSignals& signals_;
    SnapshotFiles& files_;
    std::function<void()> repaintRequested_;
    StepWatch stepTaken_;

    std::mutex PreviewLock;       // guards PreviewGameName and Preview
    std::string PreviewGameName;  // the selected game's file name
    PreviewPicture Preview;

    std::mutex lock_;           // guards settings_
    PreviewSettings settings_;  // the thread's copy of the snapshot settings
    std::atomic<int32_t> gameCount_{0};

    // The slideshow's place, touched by the thread only.
    int index_ = 1;
    bool shown_ = false;
    bool hold_ = false;

    std::jthread thread_;  // last: it ends before the members it uses go
};

}  // namespace qvr
