// Figures for starting the stand-in emulators the ways QVR can start the emulator: the native
// stand-in through its Windows-build script, the Windows program under Wine (a new prefix, a
// prefix whose wineserver still runs, a prefix whose server has ended) and the DOS program
// under DOSBox. Each run takes one screenshot and one save state, so the figure is start-up,
// not work. Runners that are not installed are left out.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/child_process.h"
#include "support/standin_record.h"
#include "support/standin_runners.h"
#include "support/test_folder.h"

using namespace qvr;

namespace {

// Timings in seconds over one set of runs.
struct Figures {
    double fastest = 0, slowest = 0, mean = 0;
};

// Prints one line per way of starting: the mean, fastest and slowest of the runs. Each run's
// elapsed count is divided by 1000 and treated as seconds.
void print(const char* what, const std::vector<test::ChildRun>& runs) {
    Figures f;
    for (const test::ChildRun& run : runs) {
        double seconds = double(run.elapsed.count()) / 1000.0;
        // A failed or timed-out run is reported but still counted in the figures.
        if (run.exitCode != 0 || run.timedOut) std::printf("  (a run failed: %d)\n", run.exitCode);
        // While the running sum is still 0 (the first run), `fastest` takes that run's time; after
        // that it keeps the minimum. For runs of 1.2, 0.9 and 1.5 s: fastest goes 1.2, 0.9, 0.9;
        // slowest is 1.5; mean is 3.6 / 3 = 1.2.
        f.fastest = f.mean == 0 ? seconds : std::min(f.fastest, seconds);
        f.slowest = std::max(f.slowest, seconds);
        f.mean += seconds;
    }
    f.mean /= double(runs.size());
    std::printf("%-46s %2zu runs  mean %7.3f s  fastest %7.3f s  slowest %7.3f s\n", what,
                runs.size(), f.mean, f.fastest, f.slowest);
}

void prepare(const test::TestFolder& dir, const std::string& program, const std::string& name,
             const std::string& settingsName, const std::string& saveDirectory) {
    for (const char* sub : {"emu", "save", "home"})
        std::filesystem::create_directories(dir.file(sub));
    std::filesystem::copy_file(test::standinPath(program), dir.file("emu/" + name));
    dir.write("emu/" + settingsName, "SAVEDIRECTORY = " + saveDirectory + "\r\n");
}

void native() {
    test::TestFolder dir;
    prepare(dir, "win/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg", dir.file("save"));
    std::vector<test::ChildRun> runs;
    for (int i = 0; i < 20; ++i) {
        test::ChildCommand command;
        command.argv = {dir.file("emu/ZSNESW.EXE"), "/roms/Game.smc"};
        command.workingFolder = dir.file("emu");
        command.environment = {{"QVR_STANDIN_ACTIONS", "imag:bmp,state"}};
        runs.push_back(test::runChild(command));
    }
    print("native stand-in through its script", runs);
}

test::ChildRun wineRun(const test::TestFolder& dir) {
    test::ChildCommand command;
    command.argv = {"wine", "ZSNESW.EXE", test::winePath("/roms/Game.smc")};
    command.workingFolder = dir.file("emu");
    command.environment = test::wineEnvironment(dir.path());
    command.timeout = std::chrono::seconds(300);
    return test::runChild(command);
}

void wine() {
    if (!test::programInPath("wine") ||
        !platform::fileExists(test::standinPath("wine/ZSNESW.EXE"))) {
        std::printf("wine or the Windows stand-in is missing\n");
        return;
    }
    std::vector<test::ChildRun> cold, warm, serverEnded;
    // Two fresh prefixes each give 1 cold, 3 warm and 2 server-ended runs, so 2, 6 and 4 in all.
    // The server is stopped before each server-ended run, so every one of them starts without it.
    for (int prefix = 0; prefix < 2; ++prefix) {
        test::TestFolder dir;
        prepare(dir, "wine/ZSNESW.EXE", "ZSNESW.EXE", "zsnesw.cfg",
                test::winePath(dir.file("save")));
        cold.push_back(wineRun(dir));
        for (int i = 0; i < 3; ++i) warm.push_back(wineRun(dir));
        test::stopWineServer(test::wineEnvironment(dir.path()));
        for (int i = 0; i < 2; ++i) {
            serverEnded.push_back(wineRun(dir));
            test::stopWineServer(test::wineEnvironment(dir.path()));
        }
    }
    print("wine, new prefix (cold)", cold);
    print("wine, prefix made, wineserver running (warm)", warm);
    print("wine, prefix made, wineserver ended", serverEnded);
}

void dosbox() {
    if (!test::programInPath("dosbox") ||
        !platform::fileExists(test::standinPath("dosbox/ZSNES.EXE"))) {
        std::printf("dosbox or the DOS stand-in is missing\n");
        return;
    }
    test::TestFolder dir;
    prepare(dir, "dosbox/ZSNES.EXE", "ZSNES.EXE", "ZSNES.CFG", "D:\\");
    dir.write("dosbox.conf", test::dosboxConfiguration({"mount C \"" + dir.file("emu") + "\"",
                                                        "mount D \"" + dir.file("save") + "\"",
                                                        "C:", "ZSNES.EXE D:\\GAME.SMC"}));
    std::vector<test::ChildRun> runs;
    for (int i = 0; i < 5; ++i) {
        test::ChildCommand command;
        command.argv = {"dosbox", "-conf", dir.file("dosbox.conf")};
        command.environment = test::dosboxEnvironment(dir.file("home"));
        runs.push_back(test::runChild(command));
    }
    print("dosbox, start to exit", runs);
}

}  // namespace

int main() {
    native();
    dosbox();
    wine();
    return 0;
}
