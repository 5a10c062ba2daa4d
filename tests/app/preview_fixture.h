#pragma once
// A preview thread fed from memory: snapshots are tiny pictures whose first byte tells which
// one was shown, and every repaint request is recorded with what the preview then shows.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/preview_thread.h"

namespace qvr::test {

inline constexpr int kNoSnapshot = -1;

inline std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

inline Picture markedPicture(int mark) { return Picture{1, 1, {uint8_t(mark), 0, 0}}; }

// Snapshot files in memory, named without regard to case like the real ones.
class MemorySnapshots : public SnapshotFiles {
public:
    // A snapshot shown with `mark`; a negative mark is a file that does not decode.
    void add(const std::string& path, int mark) {
        std::lock_guard lock(mutex_);
        files_[lowerCase(path)] = mark;
    }
    bool canOpen(const std::string& path) override {
        std::lock_guard lock(mutex_);
        queried_.push_back(path);
        return files_.count(lowerCase(path)) > 0;
    }
    std::optional<Picture> load(const std::string& path, PictureFormat) override {
        std::lock_guard lock(mutex_);
        const auto file = files_.find(lowerCase(path));
        if (file == files_.end() || file->second < 0) return std::nullopt;
        return markedPicture(file->second);
    }
    std::vector<std::string> queried() {
        std::lock_guard lock(mutex_);
        return queried_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> files_;
    std::vector<std::string> queried_;
};

struct Shown {
    int mark;
    std::chrono::steady_clock::time_point at;
};

// What the thread did, in order: a picture shown (its mark) or a step it took.
inline constexpr int kWaiting = -100;
inline constexpr int kWaitRanOut = -101;
inline constexpr int kParked = -102;

// One preview thread with its shared objects, snapshots and recorded repaints and steps.
class PreviewRig {
public:
    using Clock = std::chrono::steady_clock;

    PreviewRig() {
        thread.setBuiltInNoSnapshot(std::make_shared<const Picture>(markedPicture(200)));
    }

    void start(std::chrono::milliseconds wait, int32_t gameCount = 3,
               SnapImageType type = SnapImageType::png) {
        thread.StartPreviewThread({"SNAP", type, wait}, gameCount);
    }
    // The user-interface side of a selection change.
    void select(const std::string& fileName, bool release = true) {
        thread.handOver(fileName);
        if (release) signals.SelectionSignal.release();
    }
    // Waits until `count` pictures have been shown; false when they did not come in time. The
    // bounds are generous: a sanitizer build on a busy machine is many times slower.
    bool waitForShown(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(shownMutex);
        return shownChanged.wait_for(lock, timeout, [&] { return shown.size() >= count; });
    }
    // Waits until what the thread did satisfies `done` (called with the whole record, pictures
    // and steps in order); false when it did not come in time.
    bool waitFor(const std::function<bool(const std::vector<int>&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(shownMutex);
        return shownChanged.wait_for(lock, timeout, [&] { return done(record); });
    }
    // Waits until the thread has taken `step` `count` times since it started.
    bool waitForSteps(int step, size_t count) {
        return waitFor([&](const std::vector<int>& all) {
            return size_t(std::count(all.begin(), all.end(), step)) >= count;
        });
    }
    std::vector<int> recorded() {
        std::lock_guard lock(shownMutex);
        return record;
    }
    std::vector<int> marks() {
        std::lock_guard lock(shownMutex);
        std::vector<int> result;
        for (const Shown& s : shown) result.push_back(s.mark);
        return result;
    }
    Shown shownAt(size_t i) {
        std::lock_guard lock(shownMutex);
        return shown.at(i);
    }
    bool stopAndWaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        signals.StopPreviewSignal.release();
        return signals.PreviewEndedSignal.waitFor(timeout);
    }

    SharedSignals signals;
    MemorySnapshots files;
    std::function<void()> duringRepaint;  // runs on the thread after each recorded repaint
    std::mutex shownMutex;
    std::condition_variable shownChanged;
    std::vector<Shown> shown;
    std::vector<int> record;  // marks shown and steps taken, in order
    PreviewThread thread{signals, files, [this] { recordRepaint(); },
                         [this](PreviewThread::Step step) { recordStep(step); }};

private:
    void recordRepaint() {
        int mark = kNoSnapshot;
        if (!thread.showsNoSnapshot())
            thread.paint([&](const Picture& picture) { mark = picture.pixels[0]; });
        {
            std::lock_guard lock(shownMutex);
            shown.push_back({mark, Clock::now()});
            record.push_back(mark);
        }
        shownChanged.notify_all();
        if (duringRepaint) duringRepaint();
    }
    void recordStep(PreviewThread::Step step) {
        {
            std::lock_guard lock(shownMutex);
            switch (step) {
                case PreviewThread::Step::waiting:
                    record.push_back(kWaiting);
                    break;
                case PreviewThread::Step::waitRanOut:
                    record.push_back(kWaitRanOut);
                    break;
                case PreviewThread::Step::parked:
                    record.push_back(kParked);
                    break;
            }
        }
        shownChanged.notify_all();
    }
};

}  // namespace qvr::test
