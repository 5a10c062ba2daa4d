// Opening the emulator settings dialog (both modes, both builds) and the GUI options dialog:
// the dialog built from its tables, set from a record, shown and painted once. Goal: under
// 50 ms each. Each figure is the median of its runs in wall-clock time and, beside it, in
// processor time of the process.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "ui/emu_cfg_dlg.h"
#include "ui/emu_gui_options_dlg.h"

namespace {

using namespace qvr;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 30;

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* what, const std::function<void()>& open) {
    std::vector<double> wall, processor;
    open();  // the style and the fonts are loaded once per process, before the first dialog
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        const double startProcessor = processorMs();
        open();
        processor.push_back(processorMs() - startProcessor);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("%-40s %7.2f ms wall %7.2f ms processor (goal < 50 ms)\n", what, median(wall),
                median(processor));
}

// Shown and painted: the picture the user sees first.
template <class Dialog>
void showOnce(Dialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    const QImage painted = dialog.grab().toImage();
    if (painted.isNull()) std::puts("nothing painted");
    dialog.hide();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    GameOptions defaults;
    defaults.sound = 1;
    defaults.videoMode = 14;
    defaults.executePercent = 100;
    GameOptions own = defaults;
    own.forceHiRom = 1;

    std::printf("Opening the emulator dialogs, median of %d runs:\n", kRuns);
    const std::pair<const char*, EmulatorBuild> builds[] = {{"DOS", EmulatorBuild::dos},
                                                            {"Windows", EmulatorBuild::windows}};
    for (const auto& [name, build] : builds) {
        const std::string general = std::string("Settings, General, ") + name;
        report(general.c_str(), [&, build = build] {
            CEmuCfgDlg dialog(build, std::nullopt, defaults, defaults);
            showOnce(dialog);
        });
        const std::string game = std::string("Settings, This Game, ") + name;
        report(game.c_str(), [&, build = build] {
            CEmuCfgDlg dialog(build, "Aqua Quest.smc", own, defaults);
            showOnce(dialog);
        });
        const std::string gui = std::string("GUI options, ") + name;
        report(gui.c_str(), [&, build = build] {
            CEmuGuiOptionsDlg dialog(build, OptionsMode::thisGame, own, defaults);
            showOnce(dialog);
        });
    }
    return 0;
}
