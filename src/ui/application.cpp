/*
 * Starts the program: information options are answered on the terminal, then the home folder is
 * made current, the single-instance lock is taken, and the main window is built with its message
 * and picker services and run modally. Every path after Qt starts ends with exit code 0, a second
 * instance included; only a home folder that cannot be made or entered gives 1.
 */
#include "ui/application.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/program_home.h"
#include "platform/file_system.h"
#include "platform/single_instance.h"
#include "ui/main_dlg.h"
#include "ui/message_box_sink.h"
#include "ui/path_picker.h"

namespace qvr {
namespace {

void scheduleScreenshot(CMainDlg& window) {
    const QString path = qEnvironmentVariable("QVR_SCREENSHOT");
    if (path.isEmpty()) return;
    // The zero-delay timer fires only once the event loop runs inside window.exec(), so the grab
    // sees the shown window; closing it then ends exec.
    QTimer::singleShot(0, &window, [&window, path] {
        window.grab().save(path, "PNG");
        window.close();
    });
}

constexpr const char* kUsage =
    "Usage: qvr [--help | --version]\n\n"
    "QVR, a launcher and game-library manager for the ZSNES emulator. It takes no options of\n"
    "its own beyond these two; its settings are changed in its dialogs.\n\n";

// --help and --version are answered on the terminal before any window or display is needed.
// Every other argument is Qt's (for example -platform).
std::optional<int> answerInformationOption(int argc, char** argv) {
    // The first information option found wins: with "--version --help" only the version is
    // printed.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kProgramHomeHelp, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("qvr %s\n", QVR_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

bool isOnlyInstance(bool lockAcquired, MessageSink& messages) {
    if (lockAcquired) return true;
    messages.showMessage("Surely one instance of QVR is enough for you!!",
                         "QVR is already running!");
    return false;
}

int runApplication(int argc, char** argv) {
    if (const std::optional<int> answered = answerInformationOption(argc, argv)) return *answered;
    // The window takes the current folder as its home, as it always has when started from it.
    const std::optional<ProgramHome> home = establishProgramHome();
    // The lock below is keyed on the current folder, so the home must be entered first; "(none)"
    // is printed when no home could be made.
    if (!home || !platform::setCurrentFolder(home->folder)) {
        std::fprintf(stderr, "qvr: cannot create or enter the home folder %s\n",
                     home ? home->folder.c_str() : "(none)");
        return 1;
    }
    QApplication application(argc, argv);
    platform::SingleInstanceLock instance(kMainWindowCaption, platform::currentFolder());
    // No window exists yet, so this message has no owner.
    MessageBoxSink ownerless;
    if (!isOnlyInstance(instance.acquired(), ownerless)) return 0;
    MessageBoxSink messages;
    PathPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    // The sink is built before its window, so its owner can be set only now.
    messages.setOwner(&window);
    if (window.initMainWindow()) {
        scheduleScreenshot(window);
        window.exec();
    }
    return 0;
}

}  // namespace qvr
