#include "app/preview_thread.h"

#include <algorithm>

#include "app/game_file_names.h"
#include "platform/file_system.h"

namespace qvr {

PreviewSettings previewSettingsOf(const AppState& app) {
    const FrontendSettings& settings = app.settings();
    const int seconds = std::clamp(int(settings.slideshowDelay), 1, 30);
    return {app.inProgramFolder(settings.snapshotPath), settings.snapImageType,
            std::chrono::seconds(seconds)};
}

PreviewThread::PreviewThread(SharedSignals& signals, SnapshotFiles& files,
                             std::function<void()> repaintRequested, StepWatch stepTaken)
    : signals_(signals),
      files_(files),
      repaintRequested_(std::move(repaintRequested)),
      stepTaken_(std::move(stepTaken)) {}

PreviewThread::~PreviewThread() {
    if (!thread_.joinable()) return;
    signals_.StopPreviewSignal.release();
    thread_.join();
}

void PreviewThread::StartPreviewThread(PreviewSettings settings, int32_t gameCount) {
    if (thread_.joinable()) return;
    setSettings(std::move(settings));
    setGameCount(gameCount);
    thread_ = std::jthread([this] { run(); });
}

void PreviewThread::setSettings(PreviewSettings settings) {
    std::lock_guard lock(lock_);
    settings_ = std::move(settings);
}

void PreviewThread::setGameCount(int32_t gameCount) { gameCount_ = gameCount; }

void PreviewThread::handOver(const std::string& fileName) {
    std::lock_guard lock(PreviewLock);
    PreviewGameName = fileName;
}

std::string PreviewThread::handedOver() {
    std::lock_guard lock(PreviewLock);
    return PreviewGameName;
}

bool PreviewThread::setSkinNoSnapshot(std::shared_ptr<const Picture> picture) {
    std::lock_guard lock(PreviewLock);
    return Preview.setSkinNoSnapshot(std::move(picture));
}

void PreviewThread::setBuiltInNoSnapshot(std::shared_ptr<const Picture> picture) {
    std::lock_guard lock(PreviewLock);
    Preview.setBuiltInNoSnapshot(std::move(picture));
}

void PreviewThread::paint(const std::function<void(const Picture&)>& draw) {
    std::lock_guard lock(PreviewLock);
    if (const Picture* picture = Preview.picture()) draw(*picture);
}

bool PreviewThread::showsNoSnapshot() {
    std::lock_guard lock(PreviewLock);
    return Preview.showsNoSnapshot();
}

PreviewSettings PreviewThread::settings() {
    std::lock_guard lock(lock_);
    return settings_;
}

PreviewThread::Wake PreviewThread::waitForSelection(std::chrono::milliseconds timeout) {
    if (stepTaken_) stepTaken_(Step::waiting);
    switch (
        platform::waitForEither(signals_.StopPreviewSignal, signals_.SelectionSignal, timeout)) {
        case platform::WaitResult::first:
            return Wake::stop;
        case platform::WaitResult::second:
            return Wake::selection;
        case platform::WaitResult::timeout:
            break;
    }
    if (stepTaken_) stepTaken_(Step::waitRanOut);
    return Wake::timeout;
}

// Parked for the busy period. A stop is heard here too, so that the thread can never keep the
// window from closing.
PreviewThread::Wake PreviewThread::waitForResume() {
    if (stepTaken_) stepTaken_(Step::parked);
    const auto woken =
        platform::waitForEither(signals_.StopPreviewSignal, signals_.ResumePreviewSignal);
    return woken == platform::WaitResult::first ? Wake::stop : Wake::resumed;
}

// A selection made before the thread started, or while it was parked, is served by starting
// from snapshot 1 of whatever game is selected then; taking its signal saves loading that
// snapshot a second time.
void PreviewThread::run() {
    signals_.SelectionSignal.tryTake();
    for (;;) {
        const PreviewSettings current = settings();
        if (gameCount_ == 0) {
            const Wake woken = waitForSelection(current.wait);
            if (woken == Wake::stop) break;
            index_ = woken == Wake::selection ? 1 : index_ + 1;
            continue;
        }
        if (signals_.BusyFlag) {
            if (waitForResume() == Wake::stop) break;
            signals_.SelectionSignal.tryTake();
            index_ = 1;
            hold_ = false;
        } else {
            if (shown_) {
                const Wake woken = waitForSelection(current.wait);
                if (woken == Wake::stop) break;
                if (woken == Wake::selection) {
                    index_ = 1;
                    shown_ = false;
                    hold_ = false;
                    continue;
                }
            }
            if (hold_) {  // one snapshot or none: only a selection, busy period or stop follows
                ++index_;
                continue;
            }
        }
        showSnapshot(settings());
    }
    signals_.PreviewEndedSignal.release();
}

// Snapshot `index_` of the selected game, or what its absence means: no snapshot at 1 gives the
// no-snapshot picture, none at 2 keeps the single snapshot, none further wraps round to 1.
void PreviewThread::showSnapshot(const PreviewSettings& current) {
    const std::string gameName = handedOver();
    shown_ = false;
    if (!gameName.empty()) {
        const std::string path = platform::joinPath(
            current.snapshotFolder, snapshotFileName(gameName, index_, current.snapImageType));
        if (files_.canOpen(path)) {
            handOver(files_.load(path, PictureFormat(uint8_t(current.snapImageType))), gameName);
            shown_ = true;
            ++index_;
            return;
        }
    }
    if (index_ == 1) {
        handOver(std::nullopt, gameName);
        shown_ = true;
        hold_ = true;
    } else if (index_ == 2) {
        shown_ = true;
        hold_ = true;
        index_ = 3;
    } else {
        index_ = 1;
    }
}

// The picture is decoded outside PreviewLock, so painting never waits for a decoder. When the
// selection has moved on meanwhile the picture is dropped: the new game's comes next.
void PreviewThread::handOver(std::optional<Picture> loaded, const std::string& gameName) {
    bool changed = false;
    {
        std::lock_guard lock(PreviewLock);
        if (PreviewGameName != gameName) return;
        changed = Preview.take(std::move(loaded));
    }
    if (changed) repaintRequested_();
}

}  // namespace qvr
