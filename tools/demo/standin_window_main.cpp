// qvr_demo_standin: the demo's stand-in emulator with a window (see demo/standin_window.h).
// Started the way QVR starts the emulator: in the emulator's folder, the ROM as the last
// argument. QVR_STANDIN_BUILD ("dos" or "windows", by default windows) names the build whose
// settings file gives the save folder. With QVR_SCREENSHOT set, a picture of the window is
// written there once it is shown, and the stand-in ends (for the README's pictures).
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/cartridge_title.h"
#include "demo/standin_window.h"
#include "platform/file_system.h"

int main(int argc, char** argv) {
    using namespace qvr;
    // The emulator's switches are no business of Qt's: it sees the program name only.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    const char* build = std::getenv("QVR_STANDIN_BUILD");
    const std::string rom = arguments.empty() ? "" : arguments.back();
    standin::StandinSession session(
        platform::currentFolder(),
        build && std::string(build) == "dos" ? EmulatorBuild::dos : EmulatorBuild::windows, rom);
    const QString title =
        rom.empty() ? QStringLiteral("No game") : QString::fromStdString(demo::cartridgeTitle(rom));
    demo::StandinWindow window(session, title);
    window.show();
    if (const QString picture = qEnvironmentVariable("QVR_SCREENSHOT"); !picture.isEmpty())
        QTimer::singleShot(500, &window, [&window, picture] {
            window.grab().save(picture, "PNG");
            window.close();
        });
    return application.exec();
}
