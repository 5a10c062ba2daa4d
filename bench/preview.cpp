// Figures for the snapshot preview: the time from a change of selection to the moment the new
// game's first snapshot is ready for painting (decoded and handed over under PreviewLock), for a
// 640 x 480 PNG and for the emulator's 256 x 223 BMP. The snapshot folder holds a few hundred
// other snapshots, as a played-in collection does. Goal: 30 ms.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app/preview_thread.h"
#include "imaging/picture_file.h"
#include "support/test_folder.h"

using namespace qvr;
using Clock = std::chrono::steady_clock;

namespace {

// A screen-like picture: flat areas, gradients and some noise, so PNG compresses as it does for
// game screens.
Picture screenPicture(int width, int height, uint32_t seed) {
    Picture picture = *makePicture(uint64_t(width), uint64_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.row(size_t(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool flat = (x / 32 + y / 24) % 3 == 0;
            row[3 * x] = flat ? 40 : uint8_t(uint32_t(x) + (seed >> 29));
            row[3 * x + 1] = flat ? 80 : uint8_t(y * 2);
            row[3 * x + 2] = flat ? 160 : uint8_t(uint32_t(x ^ y) + (seed >> 30));
        }
    }
    return picture;
}

class RepaintClock {
public:
    void repainted() {
        {
            std::lock_guard lock(mutex_);
            ++count_;
            at_ = Clock::now();
        }
        changed_.notify_all();
    }
    // Waits for the repaint after `seen` and returns when it came.
    Clock::time_point waitBeyond(int seen) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ > seen; });
        return at_;
    }
    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    Clock::time_point at_;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void select(SharedSignals& signals, PreviewThread& thread, const std::string& fileName) {
    thread.handOver(fileName);
    signals.SelectionSignal.release();
}

void measure(const char* label, PictureFormat format, int width, int height) {
    test::TestFolder snap;
    const char* ext = format == PictureFormat::png ? ".png" : ".bmp";
    for (int game = 0; game < 300; ++game)
        savePicture(snap.file("Filler " + std::to_string(game) + "_1" + ext),
                    screenPicture(64, 48, uint32_t(game)), format);
    for (const char* game : {"Game A", "Game B"})
        savePicture(snap.file(std::string(game) + "_1" + ext),
                    screenPicture(width, height, uint32_t(game[5])), format);

    SharedSignals signals;
    DiskSnapshotFiles files;
    RepaintClock repaints;
    PreviewThread thread(signals, files, [&] { repaints.repainted(); });
    select(signals, thread, "Game B.smc");
    thread.StartPreviewThread({snap.path(), SnapImageType(uint8_t(format)), std::chrono::hours(1)},
                              2);
    repaints.waitBeyond(0);

    constexpr int kRounds = 60;
    std::vector<double> ms;
    for (int round = 0; round < kRounds; ++round) {
        const int seen = repaints.count();
        const Clock::time_point changed = Clock::now();
        select(signals, thread, round % 2 == 0 ? "Game A.sfc" : "Game B.smc");
        const Clock::time_point ready = repaints.waitBeyond(seen);
        ms.push_back(std::chrono::duration<double, std::milli>(ready - changed).count());
    }
    std::sort(ms.begin(), ms.end());

    // The floor: decoding the same file alone, on this thread; its processor time too, which a
    // busy machine does not inflate.
    std::vector<double> decode, decodeCpu;
    for (int round = 0; round < kRounds; ++round) {
        const double cpuStart = threadCpuMs();
        const Clock::time_point start = Clock::now();
        if (!LoadPicture(snap.file(std::string("Game A_1") + ext), format)) return;
        decode.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        decodeCpu.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(decode.begin(), decode.end());
    std::sort(decodeCpu.begin(), decodeCpu.end());
    std::printf(
        "%-14s median %6.2f ms   p90 %6.2f ms   max %6.2f ms   decoding alone %6.2f ms"
        " (processor %5.2f ms)   goal 30 ms, %d changes\n",
        label, ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), decode[decode.size() / 2],
        decodeCpu[decodeCpu.size() / 2], kRounds);
}

}  // namespace

int main() {
    std::printf("Selection change to the first snapshot ready for painting\n");
    measure("640 x 480 PNG", PictureFormat::png, 640, 480);
    measure("256 x 223 BMP", PictureFormat::bmp, 256, 223);
    return 0;
}
