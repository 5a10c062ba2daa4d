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

namespace qvr {

class LaunchController : public QObject {
public:
    // Runs the launch of the selected game; `keepAlive` is called while the emulator runs.
    using Launch = std::function<void(const std::function<void()>& keepAlive)>;

    LaunchController(QWidget& window, Launch launch, std::function<void()> afterRun);

    // Launches the selected game, unless a launch is already running.
    void launch();
    bool running() const { return running_; }
    // The launch sequence to run (the program's own unless a test replaces it).
    void setLaunch(Launch launch) { launch_ = std::move(launch); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool meantForWindow(QObject* receiver) const;

    QWidget& window_;
    Launch launch_;
    std::function<void()> afterRun_;
    bool running_ = false;
};

}  // namespace qvr
