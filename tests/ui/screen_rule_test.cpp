// The window on a screen of exactly 640 x 480 pixels. The tests need such a screen, so on any
// other they run themselves again on one: a headless screen with a window frame, and a virtual
// X display with a window manager, which adds the frame only after the window is shown.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

constexpr char kSmallScreen[] = R"({"windowFrameMargins": true, "screens": [{"name": "small",
    "x": 0, "y": 0, "width": 640, "height": 480, "logicalDpi": 96, "logicalBaseDpi": 96,
    "dpr": 1}]})";

bool onASmallScreen(const char* platform) {
    return QGuiApplication::platformName() == platform &&
           QGuiApplication::primaryScreen()->size() == QSize(640, 480);
}

// Runs this test alone in a child process: `program` with `arguments` before the test's own
// command line, and `platform` as the Qt platform.
// The bounds are generous: a sanitizer build on a busy machine starts a window far slower than a
// release build on a quiet one, and nothing here waits for a fixed time.
void runThisTestIn(const QString& program, QStringList arguments, const QString& platform) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    arguments << QCoreApplication::applicationFilePath()
              << QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    ASSERT_TRUE(child.waitForFinished(240000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// A configured program in a fresh home folder, its window started.
class SmallScreen : public ::testing::Test {
protected:
    void start() {
        test::writeSettingsFile(home.path(), test::configuredSettings(home.path()));
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        ASSERT_TRUE(window->initMainWindow());
    }

    test::TestFolder home;
    test::CurrentFolder inHome{home.path()};
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
};

TEST_F(SmallScreen, TheWholeWindowCoversTheScreen) {
    if (!onASmallScreen("offscreen")) {
        QTemporaryFile configuration;
        ASSERT_TRUE(configuration.open());
        configuration.write(kSmallScreen);
        configuration.flush();
        const QString program = QCoreApplication::applicationFilePath();
        runThisTestIn(program, {}, "offscreen:configfile=" + configuration.fileName());
        return;
    }
    start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, 640, 480));
}

// The window manager frames the window after it is shown: the window is fitted again then, so
// that the caption and the close box stay on the screen. With QVR_SCREENSHOT set, the screen
// is saved there as a PNG picture.
TEST_F(SmallScreen, TheFrameOfAWindowManagerFitsTheScreenToo) {
    if (!onASmallScreen("xcb")) {
        const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
        if (xvfbRun.isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty())
            GTEST_SKIP() << "needs xvfb-run and openbox (scripts/install-deps.sh installs them)";
        // The window is started only once the window manager says it runs (its start-up
        // command): a window mapped before that may never be framed.
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString ready = scratch.filePath("window-manager-ready");
        const QString script = QString(
                                   "openbox --startup 'touch %1' >/dev/null 2>&1 & n=0; "
                                   "while [ ! -e '%1' ] && [ $n -lt 1200 ]; do "
                                   "sleep 0.1; n=$((n+1)); done; exec \"$@\"")
                                   .arg(ready);
        runThisTestIn(xvfbRun, {"-a", "-s", "-screen 0 640x480x24", "sh", "-c", script, "sh"},
                      "xcb");
        return;
    }
    start();
    QWindow* handle = window->windowHandle();
    ASSERT_TRUE(QTest::qWaitFor([handle] { return !handle->frameMargins().isNull(); }, 60000))
        << "no window manager framed the window";
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return window->frameGeometry() == QRect(0, 0, 640, 480); }, 60000))
        << "frame at " << window->frameGeometry().x() << "," << window->frameGeometry().y()
        << " size " << window->frameGeometry().width() << " x " << window->frameGeometry().height();
    const QString picture = qEnvironmentVariable("QVR_SCREENSHOT");
    if (!picture.isEmpty()) {
        QTest::qWait(500);  // the window manager draws the frame
        EXPECT_TRUE(window->screen()->grabWindow(0).save(picture, "PNG"));
    }
}

}  // namespace
}  // namespace qvr
