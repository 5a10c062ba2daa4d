/*
 * Drives the main window as a user would: it clicks controls found by their ids, answers modal
 * dialogs through onNextModal and then checks the window, the application state and the bytes of
 * qvr.cfg and qvr.dat. Each test works in its own TestFolder home, which is also the current
 * folder. start() writes qvr.cfg from the fixture's `config`, builds the window over a recording
 * message sink and scripted folder pickers, and waits until the window is active. First-run tests
 * write no settings file, so they call makeWindow and initMainWindow themselves.
 * MainDlgLibraryTest adds a stored library of four games.
 */
#include "ui/main_dlg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <map>

#include "archive/zip_archive.h"
#include "archive/zip_fixtures.h"
#include "library/game_list.h"
#include "library/library_scan.h"
#include "platform/file_system.h"
#include "support/file_age.h"
#include "support/file_size_limit.h"
#include "support/rom_image_builder.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/find_field.h"
#include "ui/info_panel.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace main_ids;
using test::Message;

class MainDlgTest : public ::testing::Test {
protected:
    // Members are built in declaration order: home first, then inHome makes it the current folder,
    // then config is read from it. Relative names such as qvr.cfg therefore land in home.
    MainDlgTest() : inHome(home.path()), config(test::configuredSettings(home.path())) {
        // Every test starts with the emulator setting pointing at an existing two-byte file in
        // home.
        config.settings.emulatorExe = home.write("ZSNESW.EXE", std::string("MZ"));
    }

    // The window gets its own SharedSignals and only borrows messages and pickers. Because those
    // are declared before window, they are destroyed after it.
    void makeWindow() {
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
    }
    // Starts the program with the settings of `config` in qvr.cfg.
    void start() {
        // The saved selection is passed as well, so a test that sets config.settings.selectedIndex
        // starts on that row.
        test::writeSettingsFile(home.path(), config, config.settings.selectedIndex);
        makeWindow();
        // An assertion failure here only returns from start(); the calling test goes on and its
        // later checks fail too.
        ASSERT_TRUE(window->initMainWindow());
        window->show();
        window->activateWindow();
        // Waiting for activation matters because focus checks and keyboard shortcuts need the
        // window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QWidget* control(int id) const { return findControl(window.get(), id); }
    QListWidget* gameList() const { return findControl<QListWidget>(window.get(), kGameList); }
    // The window's keyboard focus (it returns to the window when a dialog has closed).
    bool listHasFocus() const { return window->focusWidget() == gameList(); }
    // Maps each named direct child to its geometry, so flip tests can compare whole layouts.
    // Unnamed and nested widgets are left out.
    std::map<QString, QRect> geometries() const {
        std::map<QString, QRect> all;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->objectName().isEmpty()) all[child->objectName()] = child->geometry();
        return all;
    }
    // Raw bytes, so a test can compare the whole file or read single stored bytes.
    std::vector<uint8_t> settingsFile() const { return home.read("qvr.cfg"); }
    QStringList listTexts() const {
        QStringList texts;
        for (int row = 0; row < gameList()->count(); ++row) texts << gameList()->item(row)->text();
        return texts;
    }

    test::TestFolder home;
    test::CurrentFolder inHome;
    SettingsFileContents config;
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
};

// The prompt shown when no qvr.cfg is found at start.
const Message kFirstRunMessage{"This appears to be the first run.\nPlease configure the FE.",
                               "First run config"};

TEST_F(MainDlgTest, FirstRunCancelledEndsTheProgramWritingNothing) {
    // A leftover skin work folder; the checks below expect it to be gone after the cancel.
    home.write("SAVE/qvrskintmp/skin.dat", std::string("SKINNAME \"Old\""));
    makeWindow();
    bool sawExit = false;
    test::onNextModal([&](QWidget* dialog) {
        // On a first run the dialog's Cancel button reads Exit; its click is the user giving up on
        // the program.
        auto* exit = findControl<QPushButton>(dialog, frontend_cfg_ids::kCancel);
        sawExit = exit->text() == "Exit";
        exit->click();
    });

    // false tells the caller to end the program without showing the window.
    EXPECT_FALSE(window->initMainWindow());
    EXPECT_TRUE(sawExit);
    EXPECT_EQ(messages.shown, std::vector<Message>{kFirstRunMessage});
    // Neither the settings file nor the library database is written when the first run is
    // cancelled.
    EXPECT_FALSE(platform::fileExists(home.file("qvr.cfg")));
    EXPECT_FALSE(platform::fileExists(home.file("qvr.dat")));
    EXPECT_FALSE(platform::folderExists(home.file("SAVE/qvrskintmp")));
    EXPECT_FALSE(window->isVisible());
}

// At the first run the window is not up yet: the configuration dialog opens in the middle of
// the screen, not at the corner where the hidden window would stand, and its pickers over it.
TEST_F(MainDlgTest, FirstRunConfigurationOpensInTheMiddleOfTheScreen) {
    // No start() and no qvr.cfg, so this is a first run with the main window still hidden.
    makeWindow();
    QPoint centre;
    test::onNextModal([&](QWidget* dialog) {
        // The frame geometry includes the title bar, so the centre is that of the whole dialog as
        // placed on screen.
        centre = dialog->frameGeometry().center();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kCancel)->click();
    });
    EXPECT_FALSE(window->initMainWindow());
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Qt allows for a frame it cannot know yet: up to 10 pixels across and 40 down.
    EXPECT_NEAR(centre.x(), middle.x(), 20);
    EXPECT_NEAR(centre.y(), middle.y(), 50);
}

TEST_F(MainDlgTest, FirstRunConfirmedStoresTheChoicesAndWritesTheSettings) {
    // The same file the fixture made; the path it returns is typed into the dialog.
    const std::string exe = home.write("ZSNESW.EXE", std::string("MZ"));
    makeWindow();
    test::onNextModal([&](QWidget* dialog) {
        findControl<QLineEdit>(dialog, frontend_cfg_ids::kEmulatorExe)
            ->setText(QString::fromStdString(exe));
        // The click flips the box; the checks below expect it to end at 0.
        findControl<QCheckBox>(dialog, frontend_cfg_ids::kShowJapanese)->click();
        findControl<QSlider>(dialog, frontend_cfg_ids::kSlideshowDelay)->setValue(9);
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });

    ASSERT_TRUE(window->initMainWindow());
    const FrontendSettings& settings = window->appState().settings();
    EXPECT_EQ(settings.emulatorExe, exe);
    EXPECT_EQ(settings.slideshowDelay, 9);
    EXPECT_EQ(settings.showJapanese, 0);  // the first run's list options are not dropped
    EXPECT_EQ(gameList()->count(), 0);
    SettingsFileContents written;
    ASSERT_TRUE(loadSettings(home.file("qvr.cfg"), written));
    EXPECT_EQ(written.settings.emulatorExe, exe);
    EXPECT_EQ(written.settings.showJapanese, 0);
    // The first confirmed run creates these four folders under home.
    for (const char* folder : {"GAMES", "SAVE", "SNAP", "SKINS"})
        EXPECT_TRUE(platform::folderExists(home.file(folder))) << folder;
    // The empty list says where the games go; the first Scan finds the folder, and no game.
    const auto* hint = window->findChild<QLabel*>("emptyListHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_TRUE(hint->text().contains(QString::fromStdString(home.file("GAMES"))));
    // Scanning the new, empty GAMES folder adds no message, so the only message is still the
    // first-run one and the hint stays up.
    findControl<QPushButton>(window.get(), kScan)->click();
    EXPECT_EQ(messages.shown, std::vector<Message>{kFirstRunMessage});
    EXPECT_FALSE(hint->isHidden());
}

// At the first run no emulator is configured yet: a new save folder is written into no
// emulator's file, and a zsnes.cfg that lies in the working folder keeps every byte. When the
// executable beside it is the one chosen, its values become the general options.
TEST_F(MainDlgTest, FirstRunLeavesTheSettingsFileInTheWorkingFolderAlone) {
    // CRLF lines with a comment line and a SaveDirectory of its own, so any rewrite of the file
    // would change its bytes.
    const std::string text = "; mine\r\nframeskip=3\r\nvolume=70\r\nSaveDirectory=old\r\n";
    home.write("zsnes.cfg", text);
    const std::string exe = home.write("ZSNES.EXE", std::string("MZ"));
    // The answer the save-folder picker gives when Browse is pressed.
    pickers.answers = {home.file("SAVES")};
    makeWindow();
    test::onNextModal([&](QWidget* dialog) {
        findControl<QLineEdit>(dialog, frontend_cfg_ids::kEmulatorExe)
            ->setText(QString::fromStdString(exe));
        findControl<QPushButton>(dialog, frontend_cfg_ids::kBrowseSave)->click();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });

    ASSERT_TRUE(window->initMainWindow());
    EXPECT_EQ(window->appState().settings().saveDirectory, home.file("SAVES"));
    // Byte for byte unchanged, although a different save folder was chosen.
    EXPECT_EQ(home.read("zsnes.cfg"), std::vector<uint8_t>(text.begin(), text.end()));
    const GameOptions& general = window->appState().config.defaultOptions;
    // These values come from the zsnes.cfg beside the chosen ZSNES.EXE.
    EXPECT_EQ(general.frameskip, 3);
    EXPECT_EQ(general.volume, 70);
}

TEST_F(MainDlgTest, AfterAConfirmedFirstRunTheConfigurationIsAnOrdinaryOne) {
    // The ROM sits in ROMS, not GAMES, so it is only listed once the ROM folder is changed.
    home.write("ROMS/zeta.smc", test::RomImageBuilder().title("ZETA").build());
    const std::string exe = home.write("ZSNESW.EXE", std::string("MZ"));
    makeWindow();
    test::onNextModal([&](QWidget* dialog) {
        findControl<QLineEdit>(dialog, frontend_cfg_ids::kEmulatorExe)
            ->setText(QString::fromStdString(exe));
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });
    ASSERT_TRUE(window->initMainWindow());

    // The same session: Cancel reads Cancel, and a new ROM folder is scanned.
    std::string cancelText;
    // The picker answer taken by the second dialog's ROM-folder Browse.
    pickers.answers = {home.file("ROMS")};
    test::onNextModal([&](QWidget* dialog) {
        cancelText =
            findControl<QPushButton>(dialog, frontend_cfg_ids::kCancel)->text().toStdString();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kBrowseRom)->click();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });
    findControl<QPushButton>(window.get(), kFrontendCfg)->click();
    EXPECT_EQ(cancelText, "Cancel");
    // zeta.smc is listed, so confirming a new ROM folder scanned it within the same session.
    EXPECT_EQ(listTexts(), QStringList{"zeta.smc"});
}

TEST_F(MainDlgTest, ACancelledConfigurationChangesNothing) {
    start();
    // Snapshots of the file bytes and the settings, taken before changing three options in a
    // dialog that is then cancelled.
    const std::vector<uint8_t> written = settingsFile();
    const FrontendSettings before = window->appState().settings();
    pickers.answers = {home.file("ELSEWHERE")};
    test::onNextModal([](QWidget* dialog) {
        findControl<QSlider>(dialog, frontend_cfg_ids::kSlideshowDelay)->setValue(12);
        findControl<QPushButton>(dialog, frontend_cfg_ids::kBrowseRom)->click();
        findControl<QCheckBox>(dialog, frontend_cfg_ids::kShowJapanese)->click();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kCancel)->click();
    });
    findControl<QPushButton>(window.get(), kFrontendCfg)->click();
    EXPECT_EQ(window->appState().settings(), before);
    EXPECT_EQ(settingsFile(), written);
    // After the dialog closes, the focus is back on the game list.
    EXPECT_TRUE(listHasFocus());
    EXPECT_TRUE(messages.shown.empty());
}

// The window is 638 by 462 pixels, and its title has a no-break space after QVR.
TEST_F(MainDlgTest, ControlsSitAtTheirDialogUnitGeometry) {
    start();
    EXPECT_EQ(window->size(), QSize(638, 462));
    EXPECT_EQ(window->windowTitle(), QString("QVR") + QChar(0xA0));
    // The 26 controls of dialog 102 and the find field, hidden until the user looks for a game.
    EXPECT_EQ(geometries().size(), 27u);
    EXPECT_TRUE(window->findField()->isHidden());
    // Controls are laid out from dialog units; these are the pixel rectangles that result.
    EXPECT_EQ(control(kGameList)->geometry(), QRect(20, 283, 266, 158));
    EXPECT_EQ(control(kBackground)->geometry(), QRect(0, 0, 638, 462));
    EXPECT_EQ(control(kRandomGame)->geometry(), QRect(446, 208, 38, 36));
    EXPECT_EQ(control(kShowPanel)->geometry(), QRect(621, 5, 12, 13));
    // These start hidden and are only shown while a scan or compression runs, or never.
    for (int id : {kLaunch, kExit, kProgress, kScanningCaption, kCompressingCaption})
        EXPECT_TRUE(control(id)->isHidden()) << id;
    // As the default button, Launch is what Enter triggers where no other widget takes the key.
    EXPECT_TRUE(findControl<QPushButton>(window.get(), kLaunch)->isDefault());
    EXPECT_EQ(control(kRomReport)->toolTip(), "Create a full rom report");
    EXPECT_EQ(control(kShowPanel)->toolTip(), "Show the control panel");
}

TEST_F(MainDlgTest, FlippingTwiceRestoresEveryControl) {
    start();
    const auto normal = geometries();
    const QRect hitRect = window->previewHitRect();
    // A 40 by 10 blue picture with a single red pixel at its left end; mirroring moves that pixel
    // to column 39.
    QImage background(40, 10, QImage::Format_RGB888);
    background.fill(Qt::blue);
    background.setPixelColor(0, 0, Qt::red);
    window->setBackgroundPicture(background);

    findControl<QPushButton>(window.get(), kFlip)->click();
    const auto flipped = geometries();
    // Each shift matches mirroring across the 638-pixel width, new x = 638 - x - width. For
    // example, kShowPanel at x 621 and 12 wide lands at 5, a shift of -616, and the game list at x
    // 20 and 266 wide lands at 352, a shift of +332, as the preview hit area does.
    EXPECT_EQ(flipped.at("1003").topLeft(), normal.at("1003").topLeft() - QPoint(334, 0));
    EXPECT_EQ(flipped.at("1016").topLeft(), normal.at("1016").topLeft() - QPoint(616, 0));
    EXPECT_EQ(flipped.at("1000").topLeft(), normal.at("1000").topLeft() + QPoint(332, 0));
    EXPECT_EQ(flipped.at("1092").topLeft(), normal.at("1092").topLeft() + QPoint(333, 0));
    EXPECT_EQ(flipped.at("1101").topLeft(), normal.at("1101").topLeft() + QPoint(337, 0));
    // A control that spans the whole width mirrors onto itself.
    EXPECT_EQ(flipped.at("1014"), normal.at("1014"));
    EXPECT_EQ(window->previewHitRect(), hitRect.translated(332, 0));
    EXPECT_EQ(window->backgroundPicture().pixelColor(39, 0), QColor(Qt::red));
    // flipState is 2 when the layout is flipped and 1 when it is not.
    EXPECT_EQ(window->appState().settings().flipState, 2);
    EXPECT_TRUE(listHasFocus());

    findControl<QPushButton>(window.get(), kFlip)->click();
    EXPECT_EQ(geometries(), normal);
    EXPECT_EQ(window->previewHitRect(), hitRect);
    // A second flip gives back the original picture exactly.
    EXPECT_EQ(window->backgroundPicture(), background);
    EXPECT_EQ(window->appState().settings().flipState, 1);
}

// The fourteen controls the panel checkbox hides and shows; the game list is not among them.
const int kPanel[] = {1007, 1006, 1018, 1017, 1019, 1002, 1020,
                      1032, 1076, 1077, 1111, 1008, 1043, 1024};

TEST_F(MainDlgTest, TheCheckBoxHidesAndShowsTheControlPanel) {
    start();
    auto* showPanel = findControl<QCheckBox>(window.get(), kShowPanel);
    ASSERT_TRUE(showPanel->isChecked());
    EXPECT_FALSE(window->logoShown());

    // Hiding the panel shows the logo in its place and leaves the keyboard focus on the list.
    showPanel->click();
    for (int id : kPanel) EXPECT_TRUE(control(id)->isHidden()) << id;
    EXPECT_TRUE(window->logoShown());
    EXPECT_TRUE(listHasFocus());

    showPanel->click();
    for (int id : kPanel) EXPECT_FALSE(control(id)->isHidden()) << id;
    EXPECT_FALSE(window->logoShown());
}

// The flipped layout and the hidden control panel come back at start and are kept at close.
TEST_F(MainDlgTest, WindowStatesAreRestoredAtStartAndKeptAtClose) {
    // The member pointer lets one loop set either state byte of FrontendSettings and check the
    // byte stored for it.
    struct Case {
        const char* name;
        uint8_t FrontendSettings::*state;
        uint8_t value;
        size_t storedAt;  // the state's byte in qvr.cfg
        std::function<void()> expectRestored;
    };
    const Case cases[] = {
        {"flipped", &FrontendSettings::flipState, 2, 6,
         [&] { EXPECT_EQ(control(kShowPanel)->x(), dialogUnitsX(414) - 616); }},
        {"control panel hidden", &FrontendSettings::controlPanelShown, 0, 5,
         [&] {
             EXPECT_FALSE(findControl<QCheckBox>(window.get(), kShowPanel)->isChecked());
             EXPECT_TRUE(window->logoShown());
             for (int id : kPanel) EXPECT_TRUE(control(id)->isHidden()) << id;
             EXPECT_FALSE(control(kGameList)->isHidden());
         }},
    };
    // Each case starts from the same settings; start() writes qvr.cfg again and builds a new
    // window.
    const SettingsFileContents plain = config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config = plain;
        // Sets just the member this case tests, through the pointer.
        config.settings.*c.state = c.value;
        start();
        c.expectRestored();
        window->close();
        // Closing writes the state back: byte 6 for the flip and byte 5 for the panel.
        EXPECT_EQ(settingsFile().at(c.storedAt), c.value);
    }
}

TEST_F(MainDlgTest, EscapeAndTheHiddenExitNeverCloseOnlyTheCloseRequestDoes) {
    start();
    // Escape in the list, Escape in the window and a click on the hidden Exit button.
    QTest::keyClick(gameList(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    findControl<QPushButton>(window.get(), kExit)->click();
    EXPECT_TRUE(window->isVisible());

    // With the file deleted, it can only be there afterwards if closing the window writes it.
    platform::deleteFile(home.file("qvr.cfg"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(platform::fileExists(home.file("qvr.cfg")));
}

// The preview's hit area asks for a launch and shows a bitmap cursor; a click anywhere else on the
// background opens About.
TEST_F(MainDlgTest, ThePreviewAsksForALaunchAndTheRestOfTheSurfaceOpensAbout) {
    start();
    const QRect hit = window->previewHitRect();
    QTest::mouseMove(window.get(), hit.topLeft());
    EXPECT_TRUE(window->overPreview());
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    // One pixel left of the hit area's top-left corner is outside it, so the top-left corner
    // itself is inside.
    QTest::mouseMove(window.get(), hit.topLeft() - QPoint(1, 0));
    EXPECT_FALSE(window->overPreview());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    QString opened;
    test::onNextModal([&](QWidget* dialog) {
        opened = dialog->windowTitle();
        dialog->close();
    });
    // Near the bottom-right corner, away from the preview and from every control.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(600, 440));
    EXPECT_EQ(opened, "About QVR");
}

// From the preview straight onto the legend: the legend gets the move, the window none. The
// GO! cursor goes all the same, and a click on the legend opens About instead of launching.
TEST_F(MainDlgTest, MovingFromThePreviewOntoTheLegendEndsTheHover) {
    start();
    // Events sent to the window handle need the window on screen, so the test waits for it to be
    // exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow* handle = window->windowHandle();
    // No button held over from an earlier test, and a start away from the preview: a move is
    // one only where the pointer was not.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(handle, window->previewHitRect().center());
    ASSERT_TRUE(window->overPreview());
    const QPoint onLegend = control(kInfoLegend)->geometry().center();
    // A move straight onto the legend control, so the window itself sees no move that leaves the
    // preview.
    QTest::mouseMove(handle, onLegend);
    EXPECT_FALSE(window->overPreview());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);

    QString opened;
    test::onNextModal([&](QWidget* dialog) {
        opened = dialog->windowTitle();
        dialog->close();
    });
    QTest::mouseClick(handle, Qt::LeftButton, {}, onLegend);
    EXPECT_EQ(opened, "About QVR");
}

TEST_F(MainDlgTest, TheAboutEntryIsOnTheWindowsMenuAndF1) {
    start();
    // Besides the game list's shortcuts.
    const auto actions = window->actions();
    // Exactly one action on the window carries this text, so the entry is not added twice.
    EXPECT_EQ(
        std::count_if(actions.begin(), actions.end(),
                      [](const QAction* action) { return action->text() == "&About Qoverin..."; }),
        1);
    QString opened;
    test::onNextModal([&](QWidget* dialog) {
        opened = dialog->windowTitle();
        dialog->close();
    });
    // F1 pressed in the list reaches the window's About action.
    QTest::keyClick(gameList(), Qt::Key_F1);
    EXPECT_EQ(opened, "About QVR");
}

TEST_F(MainDlgTest, TheNineControlsAndTheTooltipTakeTheColourScheme) {
    // The colours are put into the settings before start, so the window reads them from qvr.cfg.
    config.colourScheme.setBackground(ColourComponent::GamesList, {10, 20, 30});
    config.colourScheme.setBackground(ColourComponent::ProgressCaption, {1, 2, 3});
    config.colourScheme.setBackground(ColourComponent::ToolTips, {200, 100, 0});
    config.colourScheme.setForeground(ColourComponent::GamesList, {250, 240, 230});
    config.colourScheme.setForeground(ColourComponent::ToolTips, {5, 6, 7});
    start();
    // The save folder is missing, so no skin can be extracted: a failure of the folder, not of
    // the skin, which leaves the stored colours as they are.
    EXPECT_EQ(gameList()->palette().color(QPalette::Text), QColor(250, 240, 230));
    EXPECT_EQ(gameList()->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(control(kCompressingCaption)->palette().color(QPalette::Window), QColor(1, 2, 3));
    // This call is needed before QToolTip's palette, which all tooltips share, carries the
    // scheme's colours.
    window->applyToolTipColours();
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(200, 100, 0));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(5, 6, 7));
}

// Four stored games: b.smc, jap.smc with country 0, A.smc, and c.zip holding Z.SMC. Japanese games
// are hidden and the saved selection is row 1.
class MainDlgLibraryTest : public MainDlgTest {
protected:
    MainDlgLibraryTest() {
        GameLibrary library;
        library.games.push_back(test::makeGame("b.smc", 1));
        library.games.push_back(test::makeGame("jap.smc", 0));
        library.games.push_back(test::makeGame("A.smc", 1));
        library.games.push_back(test::makeGame("c.zip", 2, "Z.SMC"));
        // The sizes are kept apart for Japanese and other games. With Japanese games hidden the
        // size shown is 3.00 MB; with them shown it is 3 + 1 = 4.00 MB.
        library.nonJapStoredMB = 3;
        library.nonJapUncompressedMB = 3;
        library.japStoredMB = 1;
        library.japUncompressedMB = 1;
        test::writeLibraryFile(home.path(), std::move(library));
        config.settings.showJapanese = 0;
        config.settings.selectedIndex = 1;
    }
};

TEST_F(MainDlgLibraryTest, TheListIsFilledSortedAndTheSavedSelectionRestored) {
    start();
    // jap.smc is hidden, and the rest are sorted by name.
    EXPECT_EQ(listTexts(), (QStringList{"A.smc", "b.smc", "c.zip"}));
    EXPECT_EQ(findControl<QLineEdit>(window.get(), kRomCount)->text(), "3");
    EXPECT_EQ(findControl<QLineEdit>(window.get(), kLibrarySize)->text(), "3.00 MB");
    // Row 1 is b.smc, the saved selection; the preview is handed the same game.
    EXPECT_EQ(gameList()->currentRow(), 1);
    EXPECT_FALSE(findControl<QPlainTextEdit>(window.get(), kInfoValues)->toPlainText().isEmpty());
    PreviewController& preview = *window->findChild<PreviewController*>();
    EXPECT_EQ(preview.handedOver(), "b.smc");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(listHasFocus());

    QTest::keyClick(gameList(), Qt::Key_Down);
    EXPECT_EQ(preview.handedOver(), "c.zip");

    window->close();
    // Byte 0 of qvr.cfg keeps the selection: Down moved it from row 1 to row 2.
    EXPECT_EQ(settingsFile().at(0), 2);  // the selection is saved at close
}

TEST_F(MainDlgLibraryTest, TheReportCoversTheListedGames) {
    // The report is written into SAVE, so the folder must exist.
    platform::createFolder(home.file("SAVE"));
    start();
    findControl<QPushButton>(window.get(), kRomReport)->click();
    const std::string report = home.file("SAVE/non_jap_report.txt");
    const std::vector<Message> expected{
        {"Report successfully created\n\"" + report + "\"", "Create Report"}};
    EXPECT_EQ(messages.shown, expected);
    const std::vector<uint8_t> bytes = home.read("SAVE/non_jap_report.txt");
    const std::string text(bytes.begin(), bytes.end());
    // c.zip's entry is a CRLF line followed by an underline, and the hidden Japanese game is left
    // out.
    EXPECT_NE(text.find("c.zip\r\n====="), std::string::npos);
    EXPECT_EQ(text.find("jap.smc"), std::string::npos);
    EXPECT_TRUE(listHasFocus());
}

TEST_F(MainDlgLibraryTest, ASavedSelectionBeyondTheListSelectsTheFirstGame) {
    // Row 7 is past the three listed games, so the selection falls back to row 0.
    config.settings.selectedIndex = 7;
    start();
    EXPECT_EQ(gameList()->currentRow(), 0);
    EXPECT_EQ(window->findChild<PreviewController*>()->handedOver(), "A.smc");
}

TEST_F(MainDlgLibraryTest, AScanThatFindsNothingIsWhatTheNextStartShows) {
    // An empty GAMES folder, so a scan finds no game.
    ASSERT_TRUE(platform::createFolder(home.file("GAMES")));
    start();
    ASSERT_EQ(gameList()->count(), 3);
    findControl<QPushButton>(window.get(), kScan)->click();
    EXPECT_EQ(gameList()->count(), 0);
    // A scan that finds no game clears the list and stores the empty result, so a new window over
    // the same home also lists nothing, with no message.
    EXPECT_TRUE(window->close());

    makeWindow();
    ASSERT_TRUE(window->initMainWindow());
    EXPECT_EQ(gameList()->count(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainDlgLibraryTest, AScanWithoutItsRomFolderKeepsTheListAndSaysSo) {
    // This fixture creates no GAMES folder; the snapshot shows that qvr.dat keeps every byte after
    // the failed scan.
    const std::vector<uint8_t> database = home.read("qvr.dat");
    start();
    findControl<QPushButton>(window.get(), kScan)->click();
    EXPECT_EQ(listTexts(), (QStringList{"A.smc", "b.smc", "c.zip"}));
    EXPECT_EQ(home.read("qvr.dat"), database);
    const std::vector<Message> expected{{"The ROM path could not be found:\n\"" +
                                             home.file("GAMES") +
                                             "\"\nThe game list is left as it was.",
                                         "Scan Error!"}};
    EXPECT_EQ(messages.shown, expected);
}

TEST_F(MainDlgLibraryTest, ChangedListOptionsRebuildTheListFromTheLibrary) {
    start();
    auto configure = [&](std::function<void(QWidget*)> change) {
        test::onNextModal([change](QWidget* dialog) {
            change(dialog);
            findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
        });
        findControl<QPushButton>(window.get(), kFrontendCfg)->click();
    };

    configure([](QWidget* dialog) {
        findControl<QSlider>(dialog, frontend_cfg_ids::kSlideshowDelay)->setValue(12);
    });
    // Only the slideshow delay changed, so the list is not reloaded and row 1 stays selected.
    EXPECT_EQ(gameList()->currentRow(), 1);  // no reload
    // Reads the file back into config, showing that OK saved the settings at once.
    EXPECT_EQ(loadSettings(home.file("qvr.cfg"), config), true);
    EXPECT_EQ(config.settings.slideshowDelay, 12);

    configure([](QWidget* dialog) {
        // With this option c.zip is listed as Z.SMC, the third argument given to makeGame, and
        // Japanese games are shown again.
        findControl<QAbstractButton>(dialog, frontend_cfg_ids::kInternalName)->click();
        findControl<QCheckBox>(dialog, frontend_cfg_ids::kShowJapanese)->click();
    });
    // Z.SMC comes after jap.smc, so the order ignores case: a byte order would put Z before j.
    EXPECT_EQ(listTexts(), (QStringList{"A.smc", "b.smc", "jap.smc", "Z.SMC"}));
    EXPECT_EQ(gameList()->currentRow(), 0);  // a reload selects the first game
    EXPECT_EQ(findControl<QLineEdit>(window.get(), kLibrarySize)->text(), "4.00 MB");
    EXPECT_TRUE(listHasFocus());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainDlgTest, ANewRomFolderIsScannedBeforeTheListOptionsApply) {
    home.write("GAMES/zeta.smc", test::RomImageBuilder().title("ZETA").build());
    home.write("GAMES/more/Alpha.sfc", test::RomImageBuilder().title("ALPHA").country(0).build());
    // The stored ROM folder does not exist; the dialog then points it at GAMES.
    config.settings.romPath = home.file("nowhere");
    config.settings.showJapanese = 0;
    start();
    pickers.answers = {home.file("GAMES")};
    test::onNextModal([](QWidget* dialog) {
        findControl<QPushButton>(dialog, frontend_cfg_ids::kBrowseRom)->click();
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });
    findControl<QPushButton>(window.get(), kFrontendCfg)->click();

    // The scan found both games; the dialog's "Show Jap Roms" unticked then filters the list.
    EXPECT_EQ(window->appState().library.gameCount(), 2);
    EXPECT_TRUE(platform::fileExists(home.file("qvr.dat")));
    EXPECT_EQ(window->appState().settings().showJapanese, 0);
    EXPECT_EQ(listTexts(), QStringList{"zeta.smc"});
    EXPECT_EQ(gameList()->currentRow(), 0);
    EXPECT_FALSE(gameList()->isHidden());
    EXPECT_TRUE(control(kProgress)->isHidden());
    EXPECT_TRUE(control(kScanningCaption)->isHidden());
    EXPECT_EQ(findControl<QLineEdit>(window.get(), kRomCount)->text(), "1");
    EXPECT_TRUE(
        findControl<QPlainTextEdit>(window.get(), kInfoValues)->toPlainText().contains("ZETA"));
    EXPECT_EQ(window->findChild<PreviewController*>()->handedOver(), "zeta.smc");
    // The busy flag is cleared once the scan is done.
    EXPECT_FALSE(window->sharedSignals().BusyFlag);
    EXPECT_TRUE(listHasFocus());
}

// Unlike the configuration dialog above, the Scan button lists Alpha.sfc with country 0, even
// though Japanese games are set to hidden.
TEST_F(MainDlgTest, TheScanButtonListsEveryCountry) {
    home.write("GAMES/zeta.smc", test::RomImageBuilder().title("ZETA").build());
    home.write("GAMES/more/Alpha.sfc", test::RomImageBuilder().title("ALPHA").country(0).build());
    config.settings.showJapanese = 0;
    start();
    findControl<QPushButton>(window.get(), kScan)->click();
    EXPECT_EQ(listTexts(), (QStringList{"Alpha.sfc", "zeta.smc"}));
    EXPECT_EQ(window->findChild<PreviewController*>()->handedOver(), "Alpha.sfc");
    EXPECT_TRUE(
        findControl<QPlainTextEdit>(window.get(), kInfoValues)->toPlainText().contains("ALPHA"));
}

TEST_F(MainDlgTest, LeftoversOfAKilledScanGoAtStartUp) {
    // A folder shaped like a scan's work folder under SAVE, aged with makeOld so that start-up
    // treats it as left over.
    home.write("SAVE/qvrmulti.4242-aB3dE9/GAME.2", std::string("part"));
    ASSERT_TRUE(test::makeOld(home.file("SAVE/qvrmulti.4242-aB3dE9")));
    start();
    EXPECT_FALSE(platform::folderExists(home.file("SAVE/qvrmulti.4242-aB3dE9")));
}

TEST_F(MainDlgTest, AFailedScanKeepsTheListAndSaysWhy) {
    home.write("GAMES/zeta.smc", test::RomImageBuilder().title("ZETA").build());
    start();
    findControl<QPushButton>(window.get(), kScan)->click();
    ASSERT_EQ(listTexts(), QStringList{"zeta.smc"});
    const auto database = home.read("qvr.dat");
    // A split set, whose parts go through the work folder, which takes none of them.
    ZipWriter split(home.file("GAMES/split.zip"));
    const auto part = test::RomImageBuilder().sizeBytes(2 * test::kMegabit).build();
    ASSERT_TRUE(split.addEntry("GAME.1", part.data(), part.size(), 0));
    ASSERT_TRUE(split.addEntry("GAME.2", part.data(), part.size(), 0));
    ASSERT_TRUE(split.close().ok());
    // Clears the messages so that only those of the next scan are counted.
    messages.shown.clear();
    {
        // The limit holds only inside this block, so the later checks run without it.
        test::FileSizeLimit limit(64 * 1024);
        findControl<QPushButton>(window.get(), kScan)->click();
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Scan Error!");
    EXPECT_NE(messages.shown[0].text.find("File too large"), std::string::npos)
        << messages.shown[0].text;
    // The earlier list and qvr.dat are kept, the list is shown again and the progress bar is
    // hidden.
    EXPECT_EQ(listTexts(), QStringList{"zeta.smc"});
    EXPECT_EQ(home.read("qvr.dat"), database);
    EXPECT_TRUE(gameList()->isVisible());
    EXPECT_FALSE(control(kProgress)->isVisible());
    EXPECT_FALSE(window->sharedSignals().BusyFlag);
}

// Each of the thirteen values stays on its line beside its label, the longest of each table
// too: elided where it does not fit, whole in the tooltip of its line.
TEST_F(MainDlgTest, TheLongestValuesKeepToTheirLinesAndShowWholeInATooltip) {
    GameLibrary library;
    library.games.push_back(test::longestTextsGame("longest.smc"));
    library.nonJapStoredMB = library.nonJapUncompressedMB = 1;
    test::writeLibraryFile(home.path(), std::move(library));
    start();

    auto* panel = findControl<InfoPanel>(window.get(), kInfoValues);
    const QStringList values = panel->values();
    ASSERT_EQ(values.size(), 13);
    // Values carry a leading space, which the tooltip's trimmed text drops.
    EXPECT_EQ(values[10], " Europe, Australia, Oceania & Asia (PAL)");
    QTextDocument* document = panel->document();
    ASSERT_EQ(document->blockCount(), 13);
    // The usable width is the viewport less the document margin on both sides.
    const int width = panel->viewport()->width() - 2 * int(document->documentMargin());
    // The legend's line spacing is the pitch that keeps each value on its label's line.
    const int pitch = control(kInfoLegend)->fontMetrics().lineSpacing();
    const int firstTop = int(panel->lineRect(0).top());
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const int line = block.blockNumber();
        SCOPED_TRACE(line);
        ASSERT_EQ(block.layout()->lineCount(), 1);
        EXPECT_LE(block.layout()->lineAt(0).naturalTextWidth(), width);
        const QRectF box = panel->lineRect(line);
        EXPECT_EQ(int(box.top()) - firstTop, line * pitch);  // beside the legend's line
        EXPECT_LE(box.bottom(), panel->viewport()->height());
        // A line counts as cut when its shown text differs from the full value; a cut line must
        // end with an ellipsis.
        const bool cut = block.text() != values[line];
        if (cut) {
            EXPECT_TRUE(block.text().endsWith(QChar(0x2026)));
        }

        // Hides any earlier tooltip and waits until it is gone, so a stale tip is never read as
        // this line's.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, test::kPatience));
        const QPoint at = box.center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, panel->viewport()->mapToGlobal(at));
        QApplication::sendEvent(panel->viewport(), &help);
        // A cut line shows its whole value in the tooltip, and a line that fits shows no tooltip.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                  cut ? values[line].trimmed() : QString());
    }
    EXPECT_NE(document->findBlockByNumber(10).text(), values[10]);  // the region was cut
}

// The list shows whole rows only, as a list box of its height does: scrolled to its end, the
// last name is not cut in half. A name too wide for its line is cut short with "...", and shows
// whole in the tooltip over its line.
TEST_F(MainDlgTest, TheListShowsWholeRowsAndLongNamesWholeInATooltip) {
    // Sorted ahead of the "game" names, so it is row 0.
    const std::string longName =
        "A Very Long Game Name That Cannot Fit Into The List Of Games (Europe) (Rev 1).smc";
    GameLibrary library;
    library.games.push_back(test::makeGame(longName, 1));
    // Thirty more games, so the list must scroll.
    for (int i = 0; i < 30; ++i)
        library.games.push_back(test::makeGame("game " + std::to_string(10 + i) + ".smc", 1));
    library.nonJapStoredMB = library.nonJapUncompressedMB = 31;
    test::writeLibraryFile(home.path(), std::move(library));
    start();

    auto* list = findControl<GameListBox>(window.get(), kGameList);
    const int rowHeight = list->rowHeight();
    ASSERT_GT(rowHeight, 0);
    const int viewHeight = list->viewport()->height();
    // At least eight whole rows fit, and no part of a row is shown.
    EXPECT_GE(viewHeight, 8 * rowHeight);
    EXPECT_EQ(viewHeight % rowHeight, 0);
    // The list ends within its dialog-unit rectangle; it shrinks rather than grows.
    EXPECT_LE(list->geometry().bottom(), dialogUnitRect(13, 174, 177, 97).bottom());
    list->scrollToBottom();
    QListWidgetItem* last = list->item(list->count() - 1);
    // Scrolled to the end, the last row's bottom is the viewport's last pixel line, so that row is
    // whole.
    EXPECT_EQ(list->visualItemRect(last).bottom(), viewHeight - 1);
    EXPECT_EQ(list->visualItemRect(last).height(), rowHeight);

    list->scrollToTop();
    QListWidgetItem* cut = list->item(0);
    ASSERT_EQ(cut->text().toStdString(), longName);
    EXPECT_LE(list->visualItemRect(cut).width(), list->viewport()->width());
    // The long name's tooltip is its whole text, and a short name gets no tooltip.
    const std::pair<QListWidgetItem*, QString> tips[] = {{cut, cut->text()},
                                                         {list->item(1), QString()}};
    for (const auto& [item, tip] : tips) {
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, test::kPatience));
        const QPoint at = list->visualItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    }
}

TEST_F(MainDlgTest, ADamagedDatabaseIsReportedAndTheListStaysEmpty) {
    // A database whose gamelist entry has 100 bytes and a recorded CRC that does not match them.
    test::writeForgedZip(home.file("qvr.dat"), {{"gamelist", test::bytes(100, 1), 100, 0x1234}});
    start();
    const std::vector<Message> expected{
        {"QVR.DAT failed CRC check!\nPlease re-scan.", "QVR.DAT Error!"}};
    EXPECT_EQ(messages.shown, expected);
    EXPECT_EQ(gameList()->count(), 0);
    // With no list loaded, the count field is empty rather than 0.
    EXPECT_EQ(findControl<QLineEdit>(window.get(), kRomCount)->text(), "");
}

TEST_F(MainDlgTest, TheReportButtonNeedsAGameList) {
    // No library file exists in this home, so the report is refused.
    start();
    findControl<QPushButton>(window.get(), kRomReport)->click();
    const std::vector<Message> expected{
        {"Um, it would help if ya had a game list. ;)", "No game list!"}};
    EXPECT_EQ(messages.shown, expected);
    EXPECT_TRUE(listHasFocus());
}

}  // namespace
}  // namespace qvr
