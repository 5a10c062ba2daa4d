#pragma once
// The main window started on a small library (A.smc, b.smc, c.smc) with a snapshot folder, for
// the preview and launch tests.
#include <QListWidget>
#include <QTest>
#include <memory>
#include <mutex>

#include "platform/file_system.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr::test {

class WindowWithGames : public ::testing::Test {
protected:
    WindowWithGames() : inHome(home.path()), config(configuredSettings(home.path())) {
        config.settings.emulatorExe = home.write("ZSNESW.EXE", std::string("MZ"));
        config.settings.snapshotPath = home.file("SNAP");
        config.settings.snapImageType = SnapImageType::png;
        GameLibrary library;
        for (const char* name : {"A.smc", "b.smc", "c.smc"})
            library.games.push_back(makeGame(name, 1));
        writeLibraryFile(home.path(), std::move(library));
    }

    void start() {
        writeSettingsFile(home.path(), config, 0);
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        ASSERT_TRUE(window->initMainWindow());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A snapshot file written by Qt, so the program's own decoders read a foreign file.
    void writeSnapshot(const std::string& name, const QImage& picture, const char* format) {
        platform::createFolder(home.file("SNAP"));
        ASSERT_TRUE(picture.save(QString::fromStdString(home.file("SNAP/" + name)), format));
    }
    // Waits, with the window's events processed, until the preview shows a picture of `size`.
    bool waitForPreview(QSize size) {
        return QTest::qWaitFor(
            [&] { return window->findChild<PreviewController*>()->pictureSize() == size; },
            kPatience);
    }
    QListWidget* gameList() const {
        return findControl<QListWidget>(window.get(), main_ids::kGameList);
    }
    QRect previewArea() const { return findControl(window.get(), main_ids::kPreview)->geometry(); }

    TestFolder home;
    CurrentFolder inHome;
    SettingsFileContents config;
    RecordingMessages messages;
    ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
};

}  // namespace qvr::test
