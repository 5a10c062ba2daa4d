#include "ui/application.h"

#include <QApplication>
#include <QTimer>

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
    QTimer::singleShot(0, &window, [&window, path] {
        window.grab().save(path, "PNG");
        window.close();
    });
}

}  // namespace

bool isOnlyInstance(bool lockAcquired, MessageSink& messages) {
    if (lockAcquired) return true;
    messages.showMessage("Surely one instance of QVR is enough for you!!",
                         "QVR is already running!");
    return false;
}

int runApplication(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::SingleInstanceLock instance(kMainWindowCaption, platform::currentFolder());
    MessageBoxSink ownerless;
    if (!isOnlyInstance(instance.acquired(), ownerless)) return 0;
    MessageBoxSink messages;
    PathPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    messages.setOwner(&window);
    if (window.initMainWindow()) {
        scheduleScreenshot(window);
        window.exec();
    }
    return 0;
}

}  // namespace qvr
