// The window on a screen of exactly 640 x 480 pixels. The test needs such a screen, so on any
// other it runs itself again on a headless screen of that size with a window frame.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>

#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

constexpr char kSmallScreen[] = R"({"windowFrameMargins": true, "screens": [{"name": "small",
    "x": 0, "y": 0, "width": 640, "height": 480, "logicalDpi": 96, "logicalBaseDpi": 96,
    "dpr": 1}]})";

void runOnASmallScreen() {
    QTemporaryFile configuration;
    ASSERT_TRUE(configuration.open());
    configuration.write(kSmallScreen);
    configuration.flush();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString test = QString::fromStdString(
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test + ".*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST(ScreenOf640By480, TheWholeWindowCoversTheScreen) {
    if (QGuiApplication::primaryScreen()->size() != QSize(640, 480)) {
        runOnASmallScreen();
        return;
    }
    test::TestFolder home;
    test::CurrentFolder inHome(home.path());
    test::writeSettingsFile(home.path(), test::configuredSettings(home.path()));
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    ASSERT_TRUE(window.initMainWindow());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry(), QRect(0, 0, 640, 480));
}

}  // namespace
}  // namespace qvr
