// Figures for starting the emulator through each runner QVR can choose: the native stand-in
// directly, the Windows program through Wine (a warm prefix: made, and one wineserver kept
// running for every run, checked by its process id and start time) and
// the DOS program through DOSBox. For each, the program started by hand as a user would start
// it, against QVR's runner (its preparations, the alias and its renames for DOSBox, the search
// for a program handed on by Wine) and against a whole launch (launchGame up to its return and
// the save files packed). The stand-ins take one screenshot and one save state and end, so the
// figures are start-up, not play. Runners that are not installed are left out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/launch_game.h"
#include "app/save_data_watcher.h"
#include "emulator/dos_name_swap.h"
#include "emulator/dosbox_runner.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_runner.h"
#include "emulator/foreign_paths.h"
#include "emulator/wine_runner.h"
#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/standin_record.h"
#include "support/standin_runners.h"
#include "support/test_folder.h"

using namespace qvr;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return milliseconds(Clock::now() - start);
}

class SilentMessages : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "message: %s: %s\n", caption.c_str(), text.c_str());
    }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
};

// One emulator in a folder of its own, with a ROM folder, a save and a snapshot folder.
struct Setup {
    test::TestFolder dir;
    AppState app;
    RomInfo* game = nullptr;  // the library's record

    Setup(const std::string& standin, const std::string& exeName, const std::string& settings,
          const std::string& romName) {
        for (const char* sub : {"emu", "save", "snap", "games", "home"})
            fs::create_directories(dir.file(sub));
        const std::string exe = dir.file("emu/" + exeName);
        fs::copy_file(test::standinPath(standin), exe);
        dir.write("emu/" + settings,
                  "FRAMESKIP = 0\r\nSAVEDIRECTORY = " + dir.file("save") + "\r\n");
        dir.write("games/" + romName, std::string(1 << 20, 'R'));
        app.programFolder = dir.file("home");
        app.settings().romPath = dir.file("games");
        app.settings().saveDirectory = dir.file("save");
        app.settings().snapshotPath = dir.file("snap");
        app.settings().emulatorExe = exe;
        app.emulator = detectEmulator(exe);
        app.library.games.push_back(std::make_unique<RomInfo>());
        game = app.library.games.back().get();
        game->fileName = romName;
    }

    // The command a launch builds: the executable in its folder, the ROM path last.
    EmulatorCommandLine command() const {
        EmulatorCommandLine line;
        line.process.executable = app.settings().emulatorExe;
        line.process.arguments = {dir.file("games/" + game->fileName)};
        line.process.workingFolder = dir.file("emu");
        return line;
    }

    void clearSaveFolder() const {
        for (const auto& entry : fs::directory_iterator(dir.file("save"))) fs::remove(entry);
    }
};

// Times the run inside a launch: what lies before and after it is the launch's own work.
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
        EmulatorRun result = inner_->run(command, names, keepAlive);
        ended = Clock::now();
        return result;
    }
    Clock::time_point started, ended;

private:
    std::unique_ptr<EmulatorRunner> inner_;
};

struct Figures {
    std::vector<double> byHand, runner, launch, before, after;
};

// Interleaved rounds, so that a drift of the machine (the other work on it) falls on all
// three alike.
Figures measure(Setup& setup, const platform::ProcessCommand& byHand, int rounds) {
    Figures figures;
    SilentMessages messages;
    for (int i = 0; i < rounds; ++i) {
        setup.clearSaveFolder();
        figures.byHand.push_back(timed([&] {
            if (platform::runAndWait(byHand, false) != 0)
                std::fprintf(stderr, "  (the program by hand failed)\n");
        }));

        setup.clearSaveFolder();
        figures.runner.push_back(timed([&] {
            auto runner = makeEmulatorRunner(setup.app.emulator, setup.app.programFolder);
            RunNames names = runner->prepareNames(setup.dir.file("save"), setup.game->fileName);
            if (runner->run(setup.command(), {}, [] {}).outcome != RunOutcome::ended)
                std::fprintf(stderr, "  (the runner did not start it)\n");
            if (names.restore) names.restore();
        }));

        setup.clearSaveFolder();
        const auto start = Clock::now();
        SharedSignals signals;
        SaveDataWatcher watcher(signals);
        TimedRunner runner(makeEmulatorRunner(setup.app.emulator, setup.app.programFolder));
        LaunchWaiter waiter;
        const LaunchResult result =
            launchGame(setup.app, signals, {0, setup.game}, {messages, runner, waiter, watcher});
        watcher.wait();
        const auto end = Clock::now();
        if (result.outcome != LaunchOutcome::played || result.snapshotsConverted != 1)
            std::fprintf(stderr, "  (unexpected launch)\n");
        figures.launch.push_back(milliseconds(end - start));
        figures.before.push_back(milliseconds(runner.started - start));
        figures.after.push_back(milliseconds(end - runner.ended));
    }
    return figures;
}

using MakeRunner = std::function<std::unique_ptr<EmulatorRunner>(RunnerProgram)>;

// QVR's own work inside the runner's run (its preparations are part of the launch's time before
// the run): the runner started on a program that ends at once, against that program started by
// hand. Medians over many rounds: the difference is QVR's alone.
double runnerOwnWork(Setup& setup, const MakeRunner& make) {
    std::vector<double> byHand, runner;
    const platform::ProcessCommand nothing{"/bin/true", {}, setup.dir.file("emu"), {}};
    for (int i = 0; i < 50; ++i) {
        byHand.push_back(timed([&] { platform::runAndWait(nothing, true); }));
        runner.push_back(timed([&] { make({"/bin/true", {}})->run(setup.command(), {}, [] {}); }));
    }
    return median(runner) - median(byHand);
}

void print(const char* what, const Figures& f, double runnerOwn) {
    std::printf("%s, %zu rounds (medians)\n", what, f.byHand.size());
    std::printf(
        "  started by hand %8.1f ms | through QVR's runner %8.1f ms | whole launch %8.1f "
        "ms\n",
        median(f.byHand), median(f.runner), median(f.launch));
    std::printf(
        "  QVR adds to the program alone: its runner %+6.1f ms, a whole launch %+6.1f ms"
        " (goal: under 50 ms)\n",
        median(f.runner) - median(f.byHand), median(f.launch) - median(f.byHand));
    const double before = median(f.before), after = median(f.after);
    std::printf(
        "  QVR's own time: before the run %5.1f ms + the runner around its program %5.1f ms"
        " + after the run %5.1f ms = %5.1f ms\n",
        before, runnerOwn, after, before + runnerOwn + after);
}

// A process told apart from a later one that reuses its number: its id and its start time.
struct ServerIdentity {
    int pid = 0;
    std::string startTime;
    bool operator==(const ServerIdentity&) const = default;
};

// The wineserver of `prefix`, when one runs (Debian names the program wineserver64 or 32).
std::optional<ServerIdentity> wineServerOf(const std::string& prefix) {
    for (const char* program : {"wineserver64", "wineserver32", "wineserver"}) {
        const auto pids = platform::findProcesses("WINEPREFIX=" + prefix, program);
        if (pids.size() != 1) continue;
        std::ifstream stat("/proc/" + std::to_string(pids[0]) + "/stat");
        std::string line;
        std::getline(stat, line);
        // Field 22 is the start time; the name in parentheses may hold blanks.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {
        }
        return ServerIdentity{pids[0], field};
    }
    return std::nullopt;
}

void direct() {
    Setup setup("win/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", "Super Mario World.smc");
    test::ScopedEnvironment actions(
        test::ChildEnvironment{{"QVR_STANDIN_ACTIONS", "imag:bmp,state"}});
    platform::ProcessCommand byHand{setup.app.settings().emulatorExe,
                                    {setup.dir.file("games/Super Mario World.smc")},
                                    setup.dir.file("emu"),
                                    {}};
    print("Native stand-in, directly", measure(setup, byHand, 20), 0);
}

void wine() {
    if (!test::programInPath("wine") ||
        !platform::fileExists(test::standinPath("wine/ZSNESW.EXE"))) {
        std::printf("wine or the Windows stand-in is missing\n");
        return;
    }
    Setup setup("wine/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", "Super Mario World.smc");
    const test::ChildEnvironment environment = test::wineEnvironment(setup.dir.path());
    test::ScopedEnvironment scope(environment);
    setup.dir.write("emu/zsnesw.cfg", "FRAMESKIP = 0\r\nSAVEDIRECTORY = " +
                                          wineDrivePath(setup.dir.file("save")) + "\r\n");
    platform::ProcessCommand byHand{
        "/usr/bin/wine",
        {"ZSNESW.EXE", wineDrivePath(setup.dir.file("games/Super Mario World.smc"))},
        setup.dir.file("emu"),
        {}};
    byHand.outputToErrors = true;  // as the runner does
    // The prefix is made once. Debian's wrapper starts every wineserver with -p0, so the
    // server of that first run ends with it, and a "wineserver -p" asked for while it is still
    // there is turned away: each run would then boot a Wine session of its own. So the first
    // server is waited for, then the persistent one is started, then a run boots the session
    // that the measured runs share.
    platform::runAndWait(byHand, false);
    platform::runAndWait({"/usr/bin/wineserver", {"-w"}, "", {}}, false);
    platform::runAndWait({"/usr/bin/wineserver", {"-p"}, "", {}}, false);
    platform::runAndWait(byHand, false);
    const std::string prefix = *environment.at("WINEPREFIX");
    const std::optional<ServerIdentity> server = wineServerOf(prefix);
    const Figures figures = measure(setup, byHand, 10);
    const double runnerOwn =
        runnerOwnWork(setup, [](RunnerProgram program) { return makeWineRunner(program); });
    const bool kept = server && wineServerOf(prefix) == server;
    print("Windows program through Wine (warm prefix)", figures, runnerOwn);
    if (kept)
        std::printf("  one wineserver (process %d) served every run\n", server->pid);
    else
        std::printf("  NOT WARM: the wineserver did not stay the same for every run\n");
    test::stopWineServer(environment);
}

void dosbox() {
    if (!test::programInPath("dosbox") ||
        !platform::fileExists(test::standinPath("dosbox/ZSNES.EXE"))) {
        std::printf("dosbox or the DOS stand-in is missing\n");
        return;
    }
    Setup setup("dosbox/ZSNES.EXE", "ZSNES.EXE", "ZSNES.CFG", "Super Mario World.smc");
    test::ScopedEnvironment scope(test::dosboxEnvironment(setup.dir.file("home")));
    setup.dir.write("emu/ZSNES.CFG", "FRAMESKIP = 0\r\nSAVEDIRECTORY = D:\\\r\n");
    // By hand: the three folders mounted directly and the ROM under a DOS name of its own.
    setup.dir.write("games/SMW.SMC", std::string(1 << 20, 'R'));
    // The same settings as QVR's script, so that only QVR's own work differs.
    setup.dir.write("dosbox.conf",
                    "[sdl]\nfullscreen=true\n[cpu]\ncycles=max\n[autoexec]\n"
                    "@ECHO OFF\nMOUNT C \"" +
                        setup.dir.file("emu") + "\"\nMOUNT D \"" + setup.dir.file("save") +
                        "\"\nMOUNT E \"" + setup.dir.file("games") +
                        "\"\nC:\nZSNES.EXE E:\\SMW.SMC\nEXIT\n");
    platform::ProcessCommand byHand{
        "/usr/bin/dosbox", {"-conf", setup.dir.file("dosbox.conf")}, setup.dir.file("emu"), {}};
    byHand.outputToErrors = true;  // as the runner does
    const Figures figures = measure(setup, byHand, 8);
    const std::string journal = dosNameJournalPath(setup.app.programFolder);
    print("DOS program through DOSBox", figures, runnerOwnWork(setup, [&](RunnerProgram program) {
              return makeDosBoxRunner(program, journal);
          }));
}

}  // namespace

int main() {
    direct();
    wine();
    dosbox();
    std::printf(
        "Whole launch: launchGame until the save files are packed. QVR's own time: the\n"
        "launch's work before and after the run (timed inside the launch) and the\n"
        "runner's work around its program (measured with a program that ends at once).\n");
}
