// Finding a game in a list of 10,000: the time each keystroke takes, in the core (the folded
// keys compared) and, with the user interface built, in the window (the rows that change hidden
// or shown, the list laid out and painted again).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>

#ifdef QVR_BENCH_UI
#include <QApplication>
#include <QTest>

#include "model/user_interaction.h"
#include "ui/find_field.h"
#include "ui/game_list_box.h"
#include "ui/main_dlg.h"
#include "ui/path_picker.h"
#endif

#include "app/game_database.h"
#include "app/settings_file.h"
#include "library/game_finder.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

using namespace qvr;

namespace {

constexpr int kGames = 10000;
const char* const kTyped = "super mario";

// The processor time of a piece of work beside its wall time: on a shared machine the wall time
// also counts the time other programs had the processor.
struct Spent {
    double wallMs = 0;
    double cpuMs = 0;
};

Spent spentOn(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

double elapsedMs(const std::function<void()>& work) { return spentOn(work).wallMs; }

GameLibrary makeLibrary() {
    std::mt19937 rng(11);
    const char* words[] = {"Super", "Mario", "Zelda",   "Metroid",       "Fighter", "Quest",
                           "Kart",  "World", "Legend",  "Star",          "Fox",     "Donkey",
                           "Kong",  "Final", "Fantasy", "Pok\xC3\xA9mon"};
    GameLibrary library;
    for (int i = 0; i < kGames; ++i) {
        auto game = std::make_unique<RomInfo>();
        std::string name;
        for (int w = 0; w < 3; ++w) name += std::string(words[rng() % 16]) + (w < 2 ? " " : "");
        game->fileName = name + " (" + std::to_string(i) + ").smc";
        game->imageSize = 1048576;
        game->imageCrc = uint32_t(rng());
        game->header.country = 1;
        for (size_t c = 0; c < 21; ++c) game->header.title[c] = uint8_t('A' + rng() % 26);
        library.games.push_back(std::move(game));
    }
    library.nonJapStoredMB = library.nonJapUncompressedMB = 1000;
    return library;
}

struct Keystrokes {
    Spent worst;
    Spent total;
    int count = 0;
    void add(double ms) { add(Spent{ms, ms}); }
    void add(Spent spent) {
        worst.wallMs = std::max(worst.wallMs, spent.wallMs);
        worst.cpuMs = std::max(worst.cpuMs, spent.cpuMs);
        total.wallMs += spent.wallMs;
        total.cpuMs += spent.cpuMs;
        ++count;
    }
};

void print(const char* what, const Keystrokes& keys, size_t found) {
    std::printf(
        "%-16s worst %6.2f ms, mean %6.2f ms per keystroke (%d keys, %zu found)   "
        "goal: < 16 ms\n",
        what, keys.worst.wallMs, keys.total.wallMs / keys.count, keys.count, found);
}

void printWithCpu(const char* what, const Keystrokes& keys, size_t found) {
    print(what, keys, found);
    std::printf("%-16s worst %6.2f ms, mean %6.2f ms of processor time per keystroke\n", "",
                keys.worst.cpuMs, keys.total.cpuMs / keys.count);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef QVR_BENCH_UI
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    GameLibrary library = makeLibrary();
    FrontendSettings settings;
    settings.showJapanese = settings.showNonJapanese = 1;
    const std::vector<GameListItem> items = buildGameList(library, settings);

    std::unique_ptr<GameFinder> finder;
    const double build = elapsedMs([&] { finder = std::make_unique<GameFinder>(items); });
    std::printf("%d games: keys folded once in %.2f ms\n", kGames, build);
    Keystrokes core;
    size_t found = 0;
    const std::string typed = kTyped;
    for (size_t length = 1; length <= typed.size(); ++length)
        core.add(elapsedMs([&] { found = finder->find(typed.substr(0, length)).size(); }));
    print("find (core)", core, found);

#ifdef QVR_BENCH_UI
    test::TestFolder home;
    saveLibrary(home.file("qvr.dat"), library, GameOptions{});
    SettingsFileContents config;
    applyFirstRunDefaults(home.path(), config);
    writeSettings(home.file("qvr.cfg"), config, 0);
    const std::string previous = platform::currentFolder();
    platform::setCurrentFolder(home.path());
    {
        SilentMessages messages;
        PathPicker pickers;
        CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
        window.initMainWindow();
        window.show();
        window.openFind();
        auto* list = window.findChild<GameListBox*>("1000");
        // A keystroke as the user sees it: the key, the events it causes, and the list laid out
        // and painted again (forced, so that no paint is left for after the clock stops).
        const auto keystroke = [&](auto key) {
            return spentOn([&] {
                QTest::keyClick(window.findField(), key);
                QApplication::processEvents();
                list->viewport()->repaint();
            });
        };
        Keystrokes typing;
        for (char c : typed) typing.add(keystroke(c));
        printWithCpu("find (window)", typing, size_t(list->shownCount()));
        Keystrokes erasing;
        for (size_t i = 0; i < typed.size(); ++i) erasing.add(keystroke(Qt::Key_Backspace));
        printWithCpu("erase (window)", erasing, size_t(list->shownCount()));
    }
    platform::setCurrentFolder(previous);
#endif
    return 0;
}
