// Applying the default skin to the main window: the package extracted into the skin work
// folder, its 23 pictures decoded, and the window painted with them. Goal: under 100 ms. The
// extraction and the decoding alone are timed too, to show where the time goes. Each figure is
// the median of its runs in wall-clock time and, beside it, in processor time of the process:
// on a machine busy with other work the wall-clock time mostly measures the wait for a turn.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/settings_file.h"
#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "skin/skin_loader.h"
#include "skin/skin_work_folder.h"
#include "support/test_folder.h"
#include "ui/main_dlg.h"
#include "ui/path_picker.h"
#include "ui/skin_art.h"

namespace {

using namespace qvr;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 30;

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs;
    double processorMs;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of `runs` timings, in milliseconds.
Timing measure(int runs, const std::function<void()>& work) {
    std::vector<double> wall, processor;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const double startProcessor = processorMs();
        work();
        processor.push_back(processorMs() - startProcessor);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return {median(wall), median(processor)};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    test::TestFolder home;
    SettingsFileContents config;
    applyFirstRunDefaults(home.path(), config);
    std::filesystem::create_directories(config.settings.saveDirectory);
    SilentMessages quiet;
    writeSettings(home.file("qvr.cfg"), config, 0);

    const std::string previous = platform::currentFolder();
    platform::setCurrentFolder(home.path());
    PathPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), quiet, pickers);
    window.initMainWindow();  // installs DEFAULT.ZIP and applies it once
    window.show();

    const FrontendSettings& settings = window.appState().settings();
    const std::string folder = skinWorkFolder(settings.saveDirectory);
    const std::string package = skinPackagePath(settings);
    const Timing extract = measure(kRuns, [&] { refillSkinWorkFolder(folder, package); });
    size_t decoded = 0;
    const Timing load = measure(kRuns, [&] {
        const auto skin = loadSkin(folder, snapshotFormat(settings));
        decoded = 0;
        for (const SkinPicture& picture : skin->pictures.entries)
            decoded += picture.picture ? 1 : 0;
    });
    QImage painted;
    const Timing apply = measure(kRuns, [&] {
        window.skinController().applySkin(true, true);
        painted = window.grab().toImage();
    });
    platform::setCurrentFolder(previous);

    const auto size = std::filesystem::file_size(package);
    std::printf("default skin: %ju bytes, %zu of 23 pictures decoded, window %dx%d\n",
                uintmax_t(size), decoded, painted.width(), painted.height());
    std::printf("                 wall clock   processor\n");
    std::printf("extract          %7.2f ms  %7.2f ms   (empty the work folder, write the files)\n",
                extract.wallMs, extract.processorMs);
    std::printf("read and decode  %7.2f ms  %7.2f ms   (SKIN.DAT, colours.dat, 23 pictures)\n",
                load.wallMs, load.processorMs);
    std::printf(
        "apply and paint  %7.2f ms  %7.2f ms   (all of it, the window painted)"
        "   goal: < 100 ms\n",
        apply.wallMs, apply.processorMs);
    return 0;
}
