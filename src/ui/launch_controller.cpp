/*
 * Runs a launch callback with this controller as its waiter. While it runs, an application-wide
 * event filter drops input meant for the main window. keepAlive lets the launch process events in
 * the meantime. After the run, afterRun_ is called.
 */
#include "ui/launch_controller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace qvr {
namespace {

// Close is counted as input, so the main window cannot be closed while a launch runs.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

LaunchController::LaunchController(QWidget& window, Launch launch, std::function<void()> afterRun)
    : window_(window), launch_(std::move(launch)), afterRun_(std::move(afterRun)) {}

void LaunchController::launch() {
    // A second call during a run returns at once.
    if (running_) return;
    {
        // The destructor removes the filter and clears running_ even if launch_ throws. afterRun_
        // lies outside this scope, so it runs only after input is accepted again, and only when
        // launch_ returns normally.
        struct InputHeld {
            explicit InputHeld(LaunchController& controller) : controller(controller) {
                controller.running_ = true;
                QCoreApplication::instance()->installEventFilter(&controller);
            }
            ~InputHeld() {
                QCoreApplication::instance()->removeEventFilter(&controller);
                controller.running_ = false;
            }
            LaunchController& controller;
        } held(*this);
        launch_(*this);
    }
    afterRun_();
}

void LaunchController::keepAlive() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool LaunchController::meantForWindow(QObject* receiver) const {
    // Either the window's native handle or any widget whose top-level window is the main window.
    // Widgets in other top-level windows pass.
    if (receiver == window_.windowHandle()) return true;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && widget->window() == &window_;
}

// Messages of the launch (a game not selected, a ROM not found) are windows of their own and
// keep their input.
bool LaunchController::eventFilter(QObject* watched, QEvent* event) {
    // Returning true drops the event, so it is never delivered later.
    return isInput(event->type()) && meantForWindow(watched);
}

}  // namespace qvr
