// Figures for launch and return: QVR's own work around one run of the emulator, that is the
// time before the emulator starts (the save archive unpacked, the history shifted, screenshots
// set aside, the command built) and after it ends (the screenshots converted, settings learned
// and restored, and the watcher's packing of the save files, which runs beside the rest). The
// stand-in exits at once after writing its screenshots, and its own time is left out: the
// runner is timed from inside. The same launch is timed with an empty snapshot folder and with
// one that holds 200 snapshots of the game and 8,000 of other games, in alternate rounds.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/launch_game.h"
#include "app/save_data_watcher.h"
#include "archive/zip_archive.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_runner.h"
#include "support/standin_record.h"
#include "support/test_folder.h"

using namespace qvr;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSaveFiles = 50;
constexpr int kScreenshots = 20;
constexpr int kRounds = 10;
constexpr int kOwnSnapshots = 200;
constexpr int kOtherSnapshots = 8000;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double threadProcessorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Processor time of this process's threads (the emulator's, a child's, is not in it).
double ownProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Save-state-like bytes: mostly runs and repeats with some noise, as emulator memory is.
std::vector<uint8_t> saveBytes(size_t size, unsigned seed) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = (seed >> 28) == 0 ? uint8_t(seed >> 16) : uint8_t(i / 64);
    }
    return data;
}

// The game's save archive: its state and nine older ones, its battery RAM, and small files.
void writeSaveArchive(const std::string& path) {
    ZipWriter zip(path);
    for (int i = 0; i < kSaveFiles; ++i) {
        std::string name;
        size_t size = 2048;
        if (i == 0) name = "Hero.zst", size = 280 << 10;
        if (i >= 1 && i <= 9) name = "Hero.zs" + std::to_string(i), size = 280 << 10;
        if (i == 10) name = "Hero.srm", size = 8 << 10;
        if (name.empty()) name = "Hero.x" + std::to_string(i);
        const auto data = saveBytes(size, unsigned(i));
        zip.addEntry(name, data.data(), data.size(), 0x2E6B3A20);
    }
    zip.close();
}

class TimedRunner : public EmulatorRunner {
public:
    explicit TimedRunner(std::unique_ptr<EmulatorRunner> inner) : inner_(std::move(inner)) {}
    std::string problem() const override { return inner_->problem(); }
    std::string saveDirectory(const std::string& stored, const std::string& folder) const override {
        return inner_->saveDirectory(stored, folder);
    }
    RunNames prepareNames(const std::string& saveFolder, const std::string& fileName) override {
        return inner_->prepareNames(saveFolder, fileName);
    }
    EmulatorRun run(const EmulatorCommandLine& command, const RunNames& names,
                    const std::function<void()>& keepAlive) override {
        started = Clock::now();
        processorAtStart = threadProcessorMs();
        EmulatorRun result = inner_->run(command, names, keepAlive);
        ended = Clock::now();
        processorAtEnd = threadProcessorMs();
        return result;
    }
    Clock::time_point started, ended;
    double processorAtStart = 0, processorAtEnd = 0;  // of the calling thread

private:
    std::unique_ptr<EmulatorRunner> inner_;
};

struct Round {
    double before = 0, after = 0, packing = 0, total = 0, processor = 0;
    double beforeProcessor = 0, afterProcessor = 0, watcherProcessor = 0;
};

// The game's own snapshots and other games' (small files: only their names count here).
void fillSnapshotFolder(const test::TestFolder& dir) {
    for (int n = 1; n <= kOwnSnapshots; ++n)
        dir.write("snap/Hero_" + std::to_string(n) + ".png", "x");
    for (int n = 1; n <= kOtherSnapshots; ++n)
        dir.write(
            "snap/Game " + std::to_string(n % 400) + "_" + std::to_string(n / 400 + 1) + ".png",
            "x");
}

Round oneRound(AppState& app, RomInfo& game, const test::TestFolder& dir, bool fullSnapshots) {
    fs::remove_all(dir.file("save"));
    fs::remove_all(dir.file("snap"));
    fs::create_directory(dir.file("save"));
    fs::create_directory(dir.file("snap"));
    writeSaveArchive(dir.file("save/Hero.zip"));
    if (fullSnapshots) fillSnapshotFolder(dir);
    // What the round made goes to the disk first: the launch's own flush must not pay for it.
    ::sync();

    SharedSignals signals;
    SaveDataWatcher watcher(signals);
    TimedRunner runner(makeEmulatorRunner(app.emulator, app.programFolder));
    SilentMessages messages;
    LaunchWaiter waiter;
    const double processorAtStart = ownProcessorMs();
    const double threadAtStart = threadProcessorMs();
    const auto start = Clock::now();
    const LaunchResult result =
        launchGame(app, signals, {0, &game}, {messages, runner, waiter, watcher});
    const auto returned = Clock::now();
    const double threadAtReturn = threadProcessorMs();
    watcher.wait();
    const auto packed = Clock::now();
    const double processor = ownProcessorMs() - processorAtStart;
    if (result.snapshotsConverted != kScreenshots || result.outcome != LaunchOutcome::played)
        std::fprintf(stderr, "unexpected launch: %d snapshots\n", result.snapshotsConverted);

    Round round;
    round.before = milliseconds(runner.started - start);
    round.after = milliseconds(returned - runner.ended);
    round.packing = milliseconds(std::max(returned, packed) - runner.ended);
    round.total = round.before + milliseconds(std::max(returned, packed) - runner.ended);
    round.processor = processor;
    round.beforeProcessor = runner.processorAtStart - threadAtStart;
    round.afterProcessor = threadAtReturn - runner.processorAtEnd;
    // The rest is the watcher's (the window thread only polls while the emulator runs).
    round.watcherProcessor = processor - (threadAtReturn - threadAtStart);
    return round;
}

// Each figure's own median: the rounds are not one another's best or worst in every column.
Round median(std::vector<Round> rounds) {
    Round m;
    const auto pick = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round& r : rounds) values.push_back(r.*field);
        std::sort(values.begin(), values.end());
        m.*field = values[values.size() / 2];
    };
    for (auto field :
         {&Round::before, &Round::after, &Round::packing, &Round::total, &Round::processor,
          &Round::beforeProcessor, &Round::afterProcessor, &Round::watcherProcessor})
        pick(field);
    return m;
}

}  // namespace

int main() {
    test::TestFolder dir;
    for (const char* folder : {"home", "emu", "games", "save", "snap"})
        fs::create_directory(dir.file(folder));
    fs::copy_file(test::standinPath("dos/ZSNES.EXE"), dir.file("emu/ZSNES.EXE"));
    dir.write("emu/zsnes.cfg", "\r\nFRAMESKIP = 0\r\nSAVEDIRECTORY = " + dir.file("save") + "\r\n");
    dir.write("emu/zguicfg.dat", std::vector<uint8_t>(13200, 0));
    dir.write("games/Hero.smc", std::string(1 << 20, 'R'));

    AppState app;
    app.programFolder = dir.file("home");
    FrontendSettings& s = app.settings();
    s.romPath = dir.file("games");
    s.saveDirectory = dir.file("save");
    s.snapshotPath = dir.file("snap");
    s.emulatorExe = dir.file("emu/ZSNES.EXE");
    s.snapImageType = SnapImageType::png;
    app.emulator = detectEmulator(s.emulatorExe);
    SilentMessages messages;
    readEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(), messages);
    app.defaultOptions().saveSlots = 10;
    auto game = std::make_unique<RomInfo>();
    game->fileName = "Hero.smc";
    app.library.games.push_back(std::move(game));

    std::string actions;
    for (int i = 0; i < kScreenshots; ++i) actions += i ? ",imag:bmp" : "imag:bmp";
    ::setenv("QVR_STANDIN_ACTIONS", actions.c_str(), 1);
    ::setenv("QVR_STANDIN_RECORD", dir.file("record.txt").c_str(), 1);

    std::vector<Round> empty, full;
    for (int i = 0; i < kRounds; ++i) {
        empty.push_back(oneRound(app, *app.library.games[0], dir, false));
        full.push_back(oneRound(app, *app.library.games[0], dir, true));
    }
    const Round a = median(empty), b = median(full);
    std::printf(
        "Launch and return, %d-file save archive, %d new snapshots (PNG), 10 history slots;\n"
        "median of %d rounds each, emulator run excluded. Snapshot folder:\n"
        "                                  empty   %d own + %d others   ratio\n"
        "  before the emulator starts   %7.1f ms  %7.1f ms          %5.2f\n"
        "  after it ends (window side)  %7.1f ms  %7.1f ms          %5.2f\n"
        "  all done, packing included   %7.1f ms  %7.1f ms          %5.2f\n"
        "  QVR's own work               %7.1f ms  %7.1f ms          %5.2f"
        " (goals: 150 ms; ratio 1.1)\n"
        "processor time (what an unloaded machine needs, flushes to the disk aside):\n"
        "  window thread before the run %7.1f ms  %7.1f ms\n"
        "  window thread after the run  %7.1f ms  %7.1f ms\n"
        "  watcher (history, packing)   %7.1f ms  %7.1f ms, beside the window thread\n"
        "  all threads together         %7.1f ms  %7.1f ms          %5.2f (goal 60 ms)\n",
        kSaveFiles, kScreenshots, kRounds, kOwnSnapshots, kOtherSnapshots, a.before, b.before,
        b.before / a.before, a.after, b.after, b.after / a.after, a.packing, b.packing,
        b.packing / a.packing, a.total, b.total, b.total / a.total, a.beforeProcessor,
        b.beforeProcessor, a.afterProcessor, b.afterProcessor, a.watcherProcessor,
        b.watcherProcessor, a.processor, b.processor, b.processor / a.processor);
    return 0;
}
