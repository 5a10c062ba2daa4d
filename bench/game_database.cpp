// Figures for the game database: load and save of a 10,000-game qvr.dat next to plain minizip
// inflating and deflating (level 9) the same entry, building the sorted game list, and (in a
// build with the user interface) filling the main window's game list with it.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#ifdef QVR_BENCH_UI
#include <QApplication>
#include <QListWidget>

#include "model/user_interaction.h"
#include "ui/main_dlg.h"
#include "ui/path_picker.h"
#endif

#include "app/game_database.h"
#include "app/settings_file.h"
#include "library/game_list.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

using namespace qvr;

namespace {

// Runs the work the given number of times and keeps the fastest run in milliseconds, since other
// work on the machine can only lengthen a run. With zero runs the result stays at 1e30.
double bestMs(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

GameLibrary makeLibrary(int games) {
    // The fixed seed makes every run of the benchmark build the same library, so figures from
    // different runs compare.
    std::mt19937 rng(7);
    const char* words[] = {"Super", "Mario",  "Zelda", "Metroid", "Fighter",
                           "Quest", "Kart",   "World", "Legend",  "Star",
                           "Fox",   "Donkey", "Kong",  "Final",   "Fantasy"};
    GameLibrary lib;
    for (int i = 0; i < games; ++i) {
        auto g = std::make_unique<RomInfo>();
        std::string name;
        // Three of the 15 words, chosen at random, may repeat from game to game. The index
        // appended below keeps every file name distinct.
        for (int w = 0; w < 3; ++w) name += std::string(words[rng() % 15]) + (w < 2 ? " " : "");
        name += " (" + std::to_string(i) + ")";
        g->fileName = name + ".zip";
        g->memberName = name + ".smc";
        // Every third game sits in one of 17 subfolders. For example, game 18 goes to
        // "collection/part1".
        if (i % 3 == 0) g->subfolder = "collection/part" + std::to_string(i % 17);
        // Shifting 1 MB left by 0, 1 or 2 gives images of 1, 2 or 4 MB. The stored size is about
        // half of that.
        g->imageSize = 1048576u << (rng() % 3);
        g->storedSize = g->imageSize / 2 + uint32_t(rng() % 1000);
        g->imageCrc = uint32_t(rng());
        g->computedChecksum = uint16_t(rng());
        g->sizeMegabits = 8;
        g->isCompressed = 1;
        g->header.country = uint8_t(rng() % 3);
        for (size_t c = 0; c < 21; ++c) g->header.title[c] = uint8_t('A' + rng() % 26);
        // Only every tenth game carries options of its own, so the file holds a mix of games with
        // and without them.
        if (i % 10 == 0) {
            g->options = std::make_unique<GameOptions>();
            g->options->volume = uint8_t(rng() % 100 + 1);
        }
        lib.games.push_back(std::move(g));
    }
    lib.nonJapStoredMB = 1000;
    lib.nonJapUncompressedMB = 2000;
    // The second field is i / 2, so the 50 duplicate entries come in pairs sharing the values 0
    // through 24.
    for (int i = 0; i < 50; ++i)
        lib.duplicates.push_back({"/roms/dup" + std::to_string(i), i / 2, 0});
    return lib;
}

void plainDeflate(const std::string& path, const std::vector<uint8_t>& entry) {
    // Each call creates the archive afresh with one level 9 entry named "gamelist". This is the
    // baseline against which the save time is set.
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    zipOpenNewFileInZip(z, "gamelist", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9);
    zipWriteInFileInZip(z, entry.data(), unsigned(entry.size()));
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
}

void plainInflate(const std::string& path, std::vector<uint8_t>& out) {
    unzFile z = unzOpen(path.c_str());
    unzGoToFirstFile(z);
    unz_file_info info;
    unzGetCurrentFileInfo(z, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    // The entry's uncompressed size is taken from its header, and the whole entry is read in a
    // single call.
    out.assign(info.uncompressed_size + 1, 0);
    unzOpenCurrentFile(z);
    unzReadCurrentFile(z, out.data(), unsigned(info.uncompressed_size));
    unzCloseCurrentFile(z);
    unzClose(z);
}

#ifdef QVR_BENCH_UI
// The main window started on a program folder holding the library, then the list refilled from
// the library in memory as a change of the listing settings does.
double windowListFillMs(const std::string& home, int runs, int& listed) {
    const std::string previous = platform::currentFolder();
    // The window is started with the current folder set to the folder where main wrote qvr.cfg and
    // qvr.dat. The previous folder is restored before returning.
    platform::setCurrentFolder(home);
    SilentMessages messages;
    PathPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    window.initMainWindow();
    auto* list = window.findChild<QListWidget*>("1000");
    double fill = bestMs(runs, [&] {
        // Clearing the list first makes every timed run fill it from empty rather than update rows
        // already there.
        list->clear();
        window.loadLibrary(true);
    });
    // The count comes from the last run's fill.
    listed = list->count();
    platform::setCurrentFolder(previous);
    return fill;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QVR_BENCH_UI
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    const int kGames = 10000;
    const int kRuns = 7;
    test::TestFolder dir;
    GameLibrary lib = makeLibrary(kGames);
    GameOptions defaults{};
    const std::string dat = dir.file("qvr.dat");
    const std::string plain = dir.file("plain.dat");
    // The entry is encoded once, outside any timing, so the plain deflate and inflate only measure
    // compression and file work on these bytes.
    const std::vector<uint8_t> entry = encodeLibrary(lib, defaults);

    double save = bestMs(kRuns, [&] { saveLibrary(dat, lib, defaults); });
    double deflate = bestMs(kRuns, [&] { plainDeflate(plain, entry); });
    GameLibrary loaded;
    // Each load replaces the contents of `loaded`. The game list below is then built from what the
    // load produced, not from `lib`.
    double load = bestMs(kRuns, [&] { readLibraryFile(dat, loaded, false); });
    std::vector<uint8_t> inflated;
    double inflate = bestMs(kRuns, [&] { plainInflate(plain, inflated); });
    FrontendSettings settings;
    // Both flags are set so the list is not narrowed by the random countries the games were given.
    settings.showJapanese = settings.showNonJapanese = 1;
    std::vector<GameListItem> items;
    double list = bestMs(kRuns, [&] { items = buildGameList(loaded, settings); });

    std::printf("qvr.dat with %d games: entry %zu bytes, loaded %d games, listed %zu\n", kGames,
                entry.size(), loaded.gameCount(), items.size());
    std::printf("load            %8.2f ms   (plain inflate %8.2f ms)   goal: load <= 20 ms\n", load,
                inflate);
    std::printf(
        "save            %8.2f ms   (plain deflate %8.2f ms)   ratio %.2fx, goal <= 1.20x\n", save,
        deflate, save / deflate);
    std::printf("game list build %8.2f ms   (sorted, %zu items, core only)\n", list, items.size());
#ifdef QVR_BENCH_UI
    SettingsFileContents config;
    // The program folder's first-run settings are written to qvr.cfg before the window opens,
    // since the window is started on that folder.
    applyFirstRunDefaults(dir.path(), config);
    writeSettings(dir.file("qvr.cfg"), config, 0);
    int listed = 0;
    double fill = windowListFillMs(dir.path(), kRuns, listed);
    std::printf("game list fill  %8.2f ms   (main window list, %d items)   goal: fill <= 100 ms\n",
                fill, listed);
#endif
    return 0;
}
