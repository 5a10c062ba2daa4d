// Every way of launching from the window starts the launch once; while it runs the window is
// painted but takes no input, and afterwards the keyboard focus is back on the game list.
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "ui/message_box_sink.h"
#include "window_with_games.h"

namespace qvr {
namespace {

using namespace main_ids;

class LaunchTriggersTest : public test::WindowWithGames {
protected:
    void SetUp() override {
        start();
        window->launchController().setLaunch([this](LaunchWaiter& waiter) {
            ++launches;
            if (duringRun) duringRun(waiter);
        });
    }
    // Mouse input goes through the window system's queue, as a real mouse's does: the second
    // press of a double click reaches widgets as a double click only.
    QWindow* screen() const { return window->windowHandle(); }
    QPoint overPreview() {
        const QPoint centre = window->previewHitRect().center();
        QTest::mouseMove(screen(), centre + QPoint(1, 1));  // a move to where it is is no move
        QTest::mouseMove(screen(), centre);
        return centre;
    }
    QPoint rowCentre(int row) const {
        return gameList()->visualItemRect(gameList()->item(row)).center();
    }
    QPoint rowInWindow(int row) const {
        return gameList()->viewport()->mapTo(window.get(), rowCentre(row));
    }
    // A click of the real mouse: it arrives later, through the event queue.
    void postClick(QWidget* target, QPoint at, QEvent::Type type) {
        const QPointF global = target->mapToGlobal(QPointF(at));
        QCoreApplication::postEvent(
            target, new QMouseEvent(type, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {}));
    }

    int launches = 0;
    std::function<void(LaunchWaiter&)> duringRun;
};

TEST_F(LaunchTriggersTest, EachTriggerLaunchesOnceAndGivesTheFocusBackToTheList) {
    const std::pair<const char*, std::function<void()>> triggers[] = {
        {"Enter", [&] { QTest::keyClick(gameList(), Qt::Key_Return); }},
        {"Launch button", [&] { findControl<QPushButton>(window.get(), kLaunch)->click(); }},
        {"double click in the list",
         [&] { QTest::mouseDClick(screen(), Qt::LeftButton, {}, rowInWindow(1)); }},
        {"click on the preview",
         [&] { QTest::mouseClick(screen(), Qt::LeftButton, {}, overPreview()); }},
        {"double click on the preview",
         [&] { QTest::mouseDClick(screen(), Qt::LeftButton, {}, overPreview()); }},
        {"random game", [&] { findControl<QPushButton>(window.get(), kRandomGame)->click(); }},
    };
    for (const auto& [name, trigger] : triggers) {
        SCOPED_TRACE(name);
        launches = 0;
        findControl(window.get(), kFlip)->setFocus();
        trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(window->focusWidget(), gameList());
    }
}

TEST_F(LaunchTriggersTest, InputMadeWhileTheGameRunsIsDroppedNotReplayedAfterwards) {
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return false;
        }
    } counter(paints);
    window->installEventFilter(&counter);

    duringRun = [&](LaunchWaiter& waiter) {
        EXPECT_TRUE(window->launchController().running());
        // The second click of a double click on the preview, Enter, a click in the list and the
        // close box, all while the emulator runs.
        const QPoint preview = window->previewHitRect().center();
        postClick(window.get(), preview, QEvent::MouseButtonPress);
        postClick(window.get(), preview, QEvent::MouseButtonDblClick);
        postClick(window.get(), preview, QEvent::MouseButtonRelease);
        QCoreApplication::postEvent(gameList(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
        postClick(gameList()->viewport(), rowCentre(2), QEvent::MouseButtonPress);
        window->close();
        window->update();
        for (int i = 0; i < 5; ++i) waiter.keepAlive();
    };
    QTest::mouseClick(screen(), Qt::LeftButton, {}, overPreview());
    duringRun = nullptr;
    QCoreApplication::processEvents();

    EXPECT_EQ(launches, 1);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(gameList()->currentRow(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->launchController().running());
}

// A launch's own messages ("You have not selected a game!") are windows of their own: the user
// can answer them while the main window takes no input.
TEST_F(LaunchTriggersTest, TheLaunchsMessagesTakeInput) {
    bool answered = false;
    duringRun = [&](LaunchWaiter&) {
        test::onNextModal([&](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            answered = !box->isVisible();
            if (!answered) static_cast<QDialog*>(box)->reject();
        });
        MessageBoxSink(window.get()).showMessage(kNoGameSelectedMessage, kNoGameSelectedCaption);
    };
    findControl<QPushButton>(window.get(), kLaunch)->click();
    EXPECT_TRUE(answered);
}

TEST_F(LaunchTriggersTest, ALaunchCannotStartWhileOneRuns) {
    duringRun = [&](LaunchWaiter& waiter) {
        window->launchController().launch();
        waiter.keepAlive();
    };
    findControl<QPushButton>(window.get(), kLaunch)->click();
    EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace qvr
