#pragma once
// The demo's stand-in emulator as a small window of its own: the cartridge's title over the
// stand-in's screen picture, and buttons (and the keys beside them) that save a state, take a
// screenshot and quit, each written where and as the emulator writes it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "standin/standin_session.h"

namespace qvr::demo {

class StandinWindow : public QWidget {
    Q_OBJECT

public:
    StandinWindow(standin::StandinSession& session, const QString& title,
                  QWidget* parent = nullptr);

    QPushButton* saveStateButton() const { return saveState_; }
    QPushButton* screenshotButton() const { return screenshot_; }
    QPushButton* quitButton() const { return quit_; }
    // What the last action did, in words.
    QString statusText() const { return status_->text(); }
    // The options the stand-in read from its settings file at its start, in words.
    QString settingsText() const { return settings_->text(); }

private:
    void saveState();
    void takeScreenshot();
    void report(const std::optional<std::string>& written, const QString& done,
                const QString& failed);

    standin::StandinSession& session_;
    QLabel* settings_;
    QLabel* status_;
    QPushButton* saveState_;
    QPushButton* screenshot_;
    QPushButton* quit_;
};

}  // namespace qvr::demo
