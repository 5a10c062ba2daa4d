#pragma once
// Launching from the main window. Every trigger (Enter, the hidden default button "Launch", a
// double click in the game list, a click on the preview, "?") comes here. While the launch runs
// the window stays painted but takes no input: events are processed, and those meant for the
// window (clicks, keys, closing) are dropped rather than saved for later, so a click made while
// the game runs never starts it again afterwards. Then the keyboard focus is back on the game
// list and the panel and preview are refreshed.
#include <QObject>
#include <QWidget>
#include <functional>

#include "app/launch_game.h"

namespace qvr {

class LaunchController : public QObject, private LaunchWaiter {
public:
    // Runs the launch of the selected game; the waiter keeps the window painted meanwhile.
    using Launch = std::function<void(LaunchWaiter& waiter)>;

    LaunchController(QWidget& window, Launch launch, std::function<void()> afterRun);

    // Launches the selected game, unless a launch is already running.
    void launch();
    bool running() const { return running_; }
    // The launch sequence to run (the program's own unless a test replaces it).
    void setLaunch(Launch launch) { launch_ = std::move(launch); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While the emulator runs: every event is processed, and input for the window dropped.
    void keepAlive() override;
    bool meantForWindow(QObject* receiver) const;

    QWidget& window_;
    Launch launch_;
    std::function<void()> afterRun_;
    bool running_ = false;
};

}  // namespace qvr
