// The two emulator settings buttons of the main window and what they store after the dialog.
#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>
#include <filesystem>

#include "emulator/emulator_dialog_ids.h"
#include "window_with_games.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using namespace emu_cfg_ids;

// zguicfg.dat is written as this many zero bytes; after a General OK the test asserts that the
// file keeps exactly this size.
constexpr size_t kGuiFileSize = 14000;
constexpr size_t kFpsAtStartOffset = 2037;  // fpsAtStart in zguicfg.dat
// The zsnes.cfg the fixture starts with, with CRLF line ends; after a General OK the first line
// comes back upper-cased, ENTERSKIP follows the dialog and SAVEDIRECTORY takes the frontend's save
// folder.
const char kSettingsText[] =
    "; emulator settings\r\nFRAMESKIP = 0\r\nENTERSKIP = 0\r\n"
    "SAVEDIRECTORY = C:\\SAVE\r\n";

class EmulatorSettingsOpener : public test::WindowWithGames {
protected:
    // Each test starts with both emulator files present, and start() must be called before the
    // window is used.
    EmulatorSettingsOpener() {
        // A DOS build (no Windows stub) with both of its files beside it.
        home.write("zsnes.cfg", std::string(kSettingsText));
        home.write("zguicfg.dat", std::string(kGuiFileSize, '\0'));
        // Every field inside its control's range: a dialog shown and confirmed unchanged has
        // nothing to store.
        config.defaultOptions.executePercent = 100;
    }

    // Returns the file's raw bytes as a string, so line ends and embedded zeros are compared
    // exactly.
    std::string bytes(const std::string& name) const {
        const std::vector<uint8_t> data = home.read(name);
        return std::string(data.begin(), data.end());
    }
    // Marks the files as old, so that a write of the same bytes is seen too.
    void ageFiles() {
        // Sets all four files to kOld; untouched then treats any later write, even one with
        // identical content, as a change.
        for (const char* name : {"qvr.cfg", "qvr.dat", "zsnes.cfg", "zguicfg.dat"})
            fs::last_write_time(home.file(name), kOld);
    }
    bool untouched(const char* name) const { return fs::last_write_time(home.file(name)) == kOld; }

    // Presses a main-window button; the dialog it opens gets `inDialog`.
    void press(int button, std::function<void(QWidget*)> inDialog) {
        // The handler is registered before the click so that it is ready when the dialog opens; it
        // must close the dialog with OK, Cancel or Escape.
        test::onNextModal(std::move(inDialog));
        findControl<QAbstractButton>(window.get(), button)->click();
    }
    static void click(QWidget* dialog, int id) {
        findControl<QAbstractButton>(dialog, id)->click();
    }
    bool listHasFocus() const { return window->focusWidget() == gameList(); }
    GameOptions& defaults() { return window->appState().defaultOptions(); }
    RomInfo& game(size_t index) { return *window->appState().library.games[index]; }
    // The game's own record as qvr.dat holds it.
    std::optional<GameOptions> storedOptions(size_t index) const {
        GameLibrary stored;
        EXPECT_EQ(readLibraryFile(home.file("qvr.dat"), stored, false), LibraryLoadResult::loaded);
        const auto& options = stored.games.at(index)->options;
        return options ? std::optional<GameOptions>(*options) : std::nullopt;
    }

    // Set 48 hours before the fixture is built; a file whose time still equals this was not
    // written during the test.
    const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(48);
};

// Two settings changed in the General dialog reach zsnes.cfg, the byte at kFpsAtStartOffset in
// zguicfg.dat, and qvr.cfg, while the game library file qvr.dat stays untouched.
TEST_F(EmulatorSettingsOpener, GeneralOkWritesTheDefaultsIntoBothEmulatorFilesAndQvrCfg) {
    start();
    ageFiles();
    QString caption;
    press(main_ids::kEmulatorGeneral, [&](QWidget* dialog) {
        caption = dialog->windowTitle();
        click(dialog, kSkipEnter);
        click(dialog, kFpsAtStart);
        click(dialog, kOk);
    });
    EXPECT_EQ(caption, "ZSnes Configuration (General)");
    EXPECT_EQ(defaults().skipEnter, 1);
    EXPECT_EQ(defaults().fpsAtStart, 1);
    EXPECT_EQ(bytes("zsnes.cfg"),
              "; EMULATOR SETTINGS\r\nFRAMESKIP = 0\r\nENTERSKIP = 1\r\n"
              "SAVEDIRECTORY = " +
                  window->appState().settings().saveDirectory + "\r\n");
    const std::string gui = bytes("zguicfg.dat");
    // ASSERT stops the test before indexing if the write changed the file's length.
    ASSERT_EQ(gui.size(), kGuiFileSize);
    EXPECT_EQ(gui[kFpsAtStartOffset], 1);
    // qvr.cfg must equal the encoding of the window's current configuration byte for byte.
    const std::vector<uint8_t> cfg = encodeSettings(window->appState().config);
    EXPECT_EQ(bytes("qvr.cfg"), std::string(cfg.begin(), cfg.end()));
    EXPECT_TRUE(untouched("qvr.dat"));
    // After each dialog closes, keyboard focus returns to the game list.
    EXPECT_TRUE(listHasFocus());
}

// Three ways to end without a change: Cancel, a box ticked and unticked before OK, and Escape;
// none of them may write any of the four files.
TEST_F(EmulatorSettingsOpener, GeneralWritesNothingAfterCancelOrWithoutAChange) {
    start();
    ageFiles();
    const GameOptions before = defaults();
    press(main_ids::kEmulatorGeneral, [&](QWidget* dialog) {
        click(dialog, kSkipEnter);
        click(dialog, kCancel);
    });
    press(main_ids::kEmulatorGeneral, [&](QWidget* dialog) {
        click(dialog, kSkipEnter);
        // The second click undoes the first, so OK sees options equal to those at opening and has
        // nothing to store.
        click(dialog, kSkipEnter);
        click(dialog, kOk);
    });
    press(main_ids::kEmulatorGeneral, [&](QWidget* dialog) {
        click(dialog, kSkipEnter);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(sameOptions(defaults(), before));
    for (const char* name : {"qvr.cfg", "qvr.dat", "zsnes.cfg", "zguicfg.dat"})
        EXPECT_TRUE(untouched(name)) << name;
    EXPECT_EQ(bytes("zsnes.cfg"), kSettingsText);
    EXPECT_TRUE(listHasFocus());
}

// Follows one game's own record through its whole life: created, reopened unchanged, overwritten,
// kept after Cancel, and released by reset.
TEST_F(EmulatorSettingsOpener, ThisGameCreatesOverwritesAndReleasesTheGamesOwnRecord) {
    start();
    // Row 1 is the game the dialog edits, which is why its caption names b.smc and why games 0 and
    // 2 must stay without a record.
    gameList()->setCurrentRow(1);
    ageFiles();

    // Created: the game's record differs from the defaults in one byte.
    QString caption;
    bool resetShownAtOpening = true;
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        caption = dialog->windowTitle();
        resetShownAtOpening = !findControl(dialog, kResetToDefault)->isHidden();
        click(dialog, kForcePalTiming);
        click(dialog, kOk);
    });
    EXPECT_EQ(caption, "Configuration for - b.smc");
    // With no record of its own the game opens on the defaults, so reset starts hidden.
    EXPECT_FALSE(resetShownAtOpening);
    ASSERT_TRUE(game(1).options);
    GameOptions expected = defaults();
    expected.forcePalTiming = 1;
    EXPECT_TRUE(sameOptions(*game(1).options, expected));
    ASSERT_TRUE(storedOptions(1));
    EXPECT_TRUE(sameOptions(*storedOptions(1), expected));
    EXPECT_FALSE(game(0).options);
    EXPECT_FALSE(game(2).options);
    // The emulator's files and qvr.cfg are not the place of a game's options.
    for (const char* name : {"qvr.cfg", "zsnes.cfg", "zguicfg.dat"})
        EXPECT_TRUE(untouched(name)) << name;
    EXPECT_TRUE(listHasFocus());

    // Unchanged: the dialog opens on the game's own record, and OK writes nothing.
    ageFiles();
    bool palTicked = false;
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        palTicked = findControl<QCheckBox>(dialog, kForcePalTiming)->isChecked();
        resetShownAtOpening = !findControl(dialog, kResetToDefault)->isHidden();
        click(dialog, kOk);
    });
    EXPECT_TRUE(palTicked);
    // The record now differs from the defaults, so reset shows at opening.
    EXPECT_TRUE(resetShownAtOpening);
    EXPECT_TRUE(untouched("qvr.dat"));

    // Overwritten.
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        click(dialog, kForceNtscTiming);
        click(dialog, kOk);
    });
    // Ticking NTSC cleared PAL, so the two timing boxes exclude each other.
    expected.forcePalTiming = 0;
    expected.forceNtscTiming = 1;
    EXPECT_TRUE(sameOptions(*game(1).options, expected));
    EXPECT_TRUE(sameOptions(*storedOptions(1), expected));

    // Cancel keeps it.
    ageFiles();
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        // Reset followed by Cancel discards the reset, and qvr.dat keeps its time.
        click(dialog, kResetToDefault);
        click(dialog, kCancel);
    });
    EXPECT_TRUE(sameOptions(*game(1).options, expected));
    EXPECT_TRUE(untouched("qvr.dat"));

    // Released: back to the defaults.
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        click(dialog, kResetToDefault);
        click(dialog, kOk);
    });
    // Reset plus OK removes the record in memory and in qvr.dat rather than storing a copy of the
    // defaults.
    EXPECT_FALSE(game(1).options);
    EXPECT_FALSE(storedOptions(1));
    for (const char* name : {"qvr.cfg", "zsnes.cfg", "zguicfg.dat"})
        EXPECT_TRUE(untouched(name)) << name;
}

// With no row chosen the dialog edits game 0; options equal to the defaults do not create a
// record, and qvr.dat is not written.
TEST_F(EmulatorSettingsOpener, ThisGameWithTheDefaultsLeavesTheGameWithoutARecord) {
    start();
    ageFiles();
    press(main_ids::kEmulatorThisGame, [&](QWidget* dialog) {
        click(dialog, kSkipEnter);
        click(dialog, kSkipEnter);
        click(dialog, kOk);
    });
    EXPECT_FALSE(game(0).options);
    EXPECT_TRUE(untouched("qvr.dat"));
}

// With no games the This Game button opens nothing: any modal widget that appears within 300 ms is
// noted and closed so the test cannot hang, and 400 ms of waiting gives the timer time to run.
TEST_F(EmulatorSettingsOpener, ThisGameDoesNothingWithAnEmptyList) {
    test::writeLibraryFile(home.path(), GameLibrary{});
    start();
    ASSERT_EQ(gameList()->count(), 0);
    bool opened = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    findControl<QAbstractButton>(window.get(), main_ids::kEmulatorThisGame)->click();
    QTest::qWait(400);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace qvr
