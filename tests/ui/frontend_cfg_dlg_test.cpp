/*
 * Checks the frontend settings dialog: the order and wording of the checks run at OK, the folders
 * it creates, the refusals given when a folder is browsed, and the limits on path and switch
 * length, then the folder-creating helper on its own. The fixture keeps a FrontendSettings value
 * and a scripted picker and message recorder; open builds a fresh dialog from them each time, so a
 * test changes settings before opening. Clicks and text go in through control ids, and results
 * come back as the dialog's result, fields(), the recorded messages and the picker's recorded
 * titles and start folders.
 */
#include "ui/frontend_cfg_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <filesystem>

#include "archive/folder_path.h"
#include "platform/file_system.h"
#include "ui/control_ids.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace frontend_cfg_ids;
using test::Message;

class FrontendCfgDlgTest : public ::testing::Test {
protected:
    // Starts from configured settings with an emulator file that exists and can be opened, so OK
    // passes unless a test clears or changes a field.
    FrontendCfgDlgTest() {
        settings = test::configuredSettings(home.path()).settings;
        settings.emulatorExe = home.write("emu/ZSNESW.EXE", std::string("MZ"));
    }

    // firstRun only changes the Cancel button's label here; home.path() is handed in as the
    // dialog's working folder.
    std::unique_ptr<CFrontendCfgDlg> open(bool firstRun = false) {
        return std::make_unique<CFrontendCfgDlg>(settings, firstRun, home.path(), messages,
                                                 pickers);
    }
    static void click(const CFrontendCfgDlg& dialog, int id) {
        findControl<QAbstractButton>(&dialog, id)->click();
    }
    static void setText(const CFrontendCfgDlg& dialog, int id, const std::string& text) {
        findControl<QLineEdit>(&dialog, id)->setText(QString::fromStdString(text));
    }
    // The result stays non-Accepted after any refused OK, because a refused dialog remains open.
    static bool accepted(const CFrontendCfgDlg& dialog) {
        return dialog.result() == QDialog::Accepted;
    }

    test::TestFolder home;
    FrontendSettings settings;
    // Collects each message box as text and caption, in the order shown.
    test::RecordingMessages messages;
    // Answers file and folder pickers from the answers queue, where nullopt means cancel, records
    // each title and start folder, and treats the paths in cdRoms as CD-ROM folders.
    test::ScriptedPicker pickers;
};

TEST_F(FrontendCfgDlgTest, OkChecksTheFieldsInOrderAndStaysOpenUntilAllAreGiven) {
    // All four fields are empty, so each OK below must stop at the first one still missing, in the
    // order of steps.
    settings.emulatorExe = settings.romPath = settings.saveDirectory = settings.snapshotPath = "";
    auto dialog = open();
    const std::vector<std::pair<int, Message>> steps = {
        {kEmulatorExe, {"You must specify a ZSnes EXE", "Invalid ZSnes EXE"}},
        {kRomPath, {"You must specify a ROM path", "Invalid ROM path"}},
        {kSaveDirectory, {"You must specify a Save path", "Invalid Save path"}},
        {kSnapshotPath, {"You must specify a Snap path", "Invalid Snap path"}},
    };
    // One value per step in the same order; only the executable has to exist, and the other
    // folders are given as paths.
    const std::vector<std::string> values = {home.write("ZSNES.EXE", std::string("MZ")),
                                             home.file("roms"), home.file("save"),
                                             home.file("snap")};
    for (size_t i = 0; i < steps.size(); ++i) {
        messages.shown.clear();
        click(*dialog, kOk);
        // Exactly one message per OK: the later fields are not reported until the earlier one is
        // filled in.
        EXPECT_EQ(messages.shown, std::vector<Message>{steps[i].second});
        EXPECT_FALSE(accepted(*dialog));
        setText(*dialog, steps[i].first, values[i]);
    }
    messages.shown.clear();
    click(*dialog, kOk);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(accepted(*dialog));
}

TEST_F(FrontendCfgDlgTest, AnExecutableThatDoesNotOpenIsRefusedBeforeTheOtherChecks) {
    const Message invalid{"You must specify a valid ZSnes EXE!", "Invalid ZSnes EXE"};
    // A path that was never written and a folder both fail to open as the executable.
    for (const std::string& exe : {home.file("deleted.exe"), home.path()}) {
        settings.emulatorExe = exe;
        settings.romPath = "";
        messages.shown.clear();
        auto dialog = open();
        click(*dialog, kOk);
        // The ROM path is empty too, yet only the executable message appears, so the open check
        // runs before the field checks.
        EXPECT_EQ(messages.shown, std::vector<Message>{invalid}) << exe;
        EXPECT_FALSE(accepted(*dialog));
    }
}

// The nested save and snapshot folders do not exist beforehand; OK creates every level of them.
TEST_F(FrontendCfgDlgTest, OkCreatesTheSaveAndSnapshotFoldersAndHandsBackTheFields) {
    settings.saveDirectory = home.file("save/a/b");
    settings.snapshotPath = home.file("snap/c");
    auto dialog = open();
    findControl<QRadioButton>(dialog.get(), kJpg)->click();
    findControl<QRadioButton>(dialog.get(), kInternalName)->click();
    // Setting the slider also updates the value label, checked at the end as the text 17.
    findControl<QSlider>(dialog.get(), kSlideshowDelay)->setValue(17);
    setText(*dialog, kExtraSwitches, "-m -v 2");
    click(*dialog, kScanAppendPrompt);
    click(*dialog, kOk);

    ASSERT_TRUE(accepted(*dialog));
    EXPECT_TRUE(platform::folderExists(home.file("save/a/b")));
    EXPECT_TRUE(platform::folderExists(home.file("snap/c")));
    // fields() hands back every choice made in the dialog, including radio buttons turned into
    // enum values.
    const FrontendSettings& chosen = dialog->fields();
    EXPECT_EQ(chosen.snapImageType, SnapImageType::jpg);
    EXPECT_EQ(chosen.nameDisplay, NameDisplay::internalName);
    EXPECT_EQ(chosen.slideshowDelay, 17);
    EXPECT_EQ(chosen.extraSwitches, "-m -v 2");
    EXPECT_EQ(chosen.scanAppendPrompt, 1);
    EXPECT_EQ(findControl<QLabel>(dialog.get(), kSlideshowDelayValue)->text(), "17");
}

// A save folder that is the ROM folder, however it is spelt, is refused: the save archives
// would take the ROM archives' names and raw ROMs would be packed as save files.
TEST_F(FrontendCfgDlgTest, TheSaveFolderMayNotBeTheRomFolder) {
    const std::string roms = home.file("roms");
    std::filesystem::create_directories(roms);
    std::filesystem::create_directory_symlink(roms, home.file("link"));
    const Message refused{
        "The Save path must not be the ROM path:\nthe save files would replace the ROMs.",
        "Invalid Save path"};
    // The same folder given four ways: absolute, with a trailing separator, through a symlink, and
    // as the relative name roms.
    for (const std::string& save : {roms, roms + "/", home.file("link"), std::string("roms")}) {
        SCOPED_TRACE(save);
        settings.romPath = roms;
        settings.saveDirectory = save;
        messages.shown.clear();
        auto dialog = open();
        click(*dialog, kOk);
        EXPECT_EQ(messages.shown, std::vector<Message>{refused});
        EXPECT_FALSE(accepted(*dialog));
    }
    // A subfolder inside the ROM folder is a different folder and passes.
    settings.saveDirectory = home.file("roms/save");
    messages.shown.clear();
    auto dialog = open();
    click(*dialog, kOk);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(accepted(*dialog)) << "a folder of its own inside the ROM folder will do";
}

TEST_F(FrontendCfgDlgTest, UntickingTheLastCountryTicksTheOther) {
    auto dialog = open();
    auto* japanese = findControl<QCheckBox>(dialog.get(), kShowJapanese);
    auto* nonJapanese = findControl<QCheckBox>(dialog.get(), kShowNonJapanese);

    // At least one country box always stays ticked: unticking the only ticked box ticks the other
    // one.
    japanese->click();  // both were ticked: the other simply stays
    EXPECT_FALSE(japanese->isChecked());
    EXPECT_TRUE(nonJapanese->isChecked());
    nonJapanese->click();  // the last one: the other comes back
    EXPECT_TRUE(japanese->isChecked());
    EXPECT_FALSE(nonJapanese->isChecked());
    japanese->click();
    EXPECT_FALSE(japanese->isChecked());
    EXPECT_TRUE(nonJapanese->isChecked());

    click(*dialog, kOk);
    // The boxes' final state is what fields() reports.
    EXPECT_EQ(dialog->fields().showJapanese, 0);
    EXPECT_EQ(dialog->fields().showNonJapanese, 1);
}

TEST_F(FrontendCfgDlgTest, CancelReadsExitInFirstRunMode) {
    EXPECT_EQ(findControl<QPushButton>(open(false).get(), kCancel)->text(), "Cancel");
    // In first-run mode the Cancel button reads Exit.
    EXPECT_EQ(findControl<QPushButton>(open(true).get(), kCancel)->text(), "Exit");
}

// browse and field are control ids; title is the picker title expected and refusal the message
// expected when a CD-ROM folder is picked.
struct WritableFolderCase {
    int browse, field;
    const char* title;
    Message refusal;
};

TEST_F(FrontendCfgDlgTest, AFolderOnACdRomIsRefusedAndThePickerShownAgain) {
    const WritableFolderCase cases[] = {
        {kBrowseSave,
         kSaveDirectory,
         "Please select Save directory",
         {"You must specify a Save path\nthat is writeable (not a CD-ROM)", "Invalid Save path!"}},
        {kBrowseSnapshot,
         kSnapshotPath,
         "Please select Snapshot directory",
         {"You must specify a Snapshot path\nthat is writeable (not a CD-ROM)",
          "Invalid Snapshot path!"}},
    };
    for (const WritableFolderCase& c : cases) {
        auto dialog = open();
        auto* field = findControl<QLineEdit>(dialog.get(), c.field);
        const QString before = field->text();

        // A CD-ROM folder, then Cancel: the field keeps its path.
        pickers.cdRoms = {"/media/cdrom/save"};
        // The first answer is on a CD-ROM, so it is refused and the picker opens again with the
        // same title; the nullopt then cancels it.
        pickers.answers = {"/media/cdrom/save", std::nullopt};
        messages.shown.clear();
        pickers.titles.clear();
        click(*dialog, c.browse);
        EXPECT_EQ(messages.shown, std::vector<Message>{c.refusal});
        EXPECT_EQ(pickers.titles, (std::vector<std::string>{c.title, c.title}));
        // A cancelled picker leaves the field's earlier text in place.
        EXPECT_EQ(field->text(), before);

        // A CD-ROM folder, then a writeable one: the second is taken.
        pickers.answers = {"/media/cdrom/save", home.file("elsewhere")};
        // After a refusal the picker is shown again, and a writeable answer fills the field.
        click(*dialog, c.browse);
        EXPECT_EQ(field->text().toStdString(), home.file("elsewhere"));
    }
}

// qvr.cfg keeps paths of up to 260 characters. A longer one is refused where it is chosen, or at
// OK for a first-run folder inside a long working folder, never cut when the file is written.
TEST_F(FrontendCfgDlgTest, APathLongerThan260CharactersIsRefusedNotCut) {
    // home.file adds a separator, so each name is sized to give full paths of 300 and 260
    // characters: path size + 1 + (299 − path size) = 300.
    const std::string tooLong = home.file(std::string(299 - home.path().size(), 'x'));
    const std::string longest = home.file(std::string(259 - home.path().size(), 'y'));
    ASSERT_EQ(tooLong.size(), 300u);
    const std::string text = "The path is too long.\nQVR keeps paths of at most 260 characters.";
    struct Case {
        int browse, field;
        // The executable and ROM pickers get one answer because a refusal ends them, while the
        // save and snapshot pickers ask again after a refusal and need a final nullopt to cancel.
        std::vector<std::optional<std::string>> answers;
        Message refusal;
    };
    const Case cases[] = {
        {kBrowseExe, kEmulatorExe, {tooLong}, {text, "Invalid ZSnes EXE"}},
        {kBrowseRom, kRomPath, {tooLong}, {text, "Invalid ROM path"}},
        {kBrowseSave, kSaveDirectory, {tooLong, std::nullopt}, {text, "Invalid Save path!"}},
        {kBrowseSnapshot, kSnapshotPath, {tooLong, std::nullopt}, {text, "Invalid Snapshot path!"}},
    };
    for (const Case& c : cases) {
        auto dialog = open();
        auto* field = findControl<QLineEdit>(dialog.get(), c.field);
        const QString before = field->text();
        messages.shown.clear();
        // answers.empty() below proves each picker consumed exactly the answers scripted for it.
        pickers.answers = {c.answers.begin(), c.answers.end()};
        click(*dialog, c.browse);
        EXPECT_EQ(messages.shown, std::vector<Message>{c.refusal}) << c.browse;
        EXPECT_EQ(field->text(), before) << c.browse;
        EXPECT_TRUE(pickers.answers.empty()) << c.browse;

        // A path of exactly 260 characters is taken whole into the field.
        pickers.answers = {longest};  // 260 characters are kept whole
        click(*dialog, c.browse);
        EXPECT_EQ(field->text().toStdString(), longest) << c.browse;
    }

    // A long path that never passes through a picker, such as one already stored in the settings,
    // is still refused at OK under the ROM field's caption.
    settings.romPath = tooLong;
    messages.shown.clear();
    auto dialog = open();
    click(*dialog, kOk);
    EXPECT_EQ(messages.shown, (std::vector<Message>{{text, "Invalid ROM path"}}));
    EXPECT_FALSE(accepted(*dialog));

    // The switches' box takes 260 characters, but not every character is one byte.
    setText(*dialog, kRomPath, home.file("roms"));
    // 200 characters is under 260, yet the text is refused, so the limit applies to the stored
    // form of the text rather than to the character count.
    findControl<QLineEdit>(dialog.get(), kExtraSwitches)->setText(QString(200, QChar(0xE9)));
    messages.shown.clear();
    click(*dialog, kOk);
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{{"The additional switches are too long.\nQVR keeps at most "
                                     "260 characters of them.",
                                     "Invalid switches"}}));
    EXPECT_FALSE(accepted(*dialog));

    // Switches stored longer than the box takes are shown whole, and OK says so, rather than
    // handing them back cut.
    settings.romPath = home.file("roms");
    // The stored switches exceed the limit, so the field shows all 300 characters and OK refuses
    // them rather than shortening them.
    settings.extraSwitches = std::string(300, 'v');
    auto stored = open();
    EXPECT_EQ(findControl<QLineEdit>(stored.get(), kExtraSwitches)->text().size(), 300);
    messages.shown.clear();
    click(*stored, kOk);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().caption, "Invalid switches");
    EXPECT_FALSE(accepted(*stored));
}

TEST_F(FrontendCfgDlgTest, BrowseKeepsTextTypedIntoTheSwitches) {
    auto dialog = open();
    setText(*dialog, kExtraSwitches, "-s");
    // Browsing for the ROM folder only sets the ROM field and must not reset other text typed
    // before it.
    pickers.answers = {home.file("games")};
    click(*dialog, kBrowseRom);
    EXPECT_EQ(pickers.titles, std::vector<std::string>{"Please select ROM directory"});
    EXPECT_EQ(findControl<QLineEdit>(dialog.get(), kRomPath)->text().toStdString(),
              home.file("games"));
    EXPECT_EQ(findControl<QLineEdit>(dialog.get(), kExtraSwitches)->text(), "-s");
}

TEST_F(FrontendCfgDlgTest, TheExecutablePickerStartsBesideTheConfiguredExecutable) {
    const std::string chosen = home.write("other/ZSNES.EXE", std::string("MZ"));
    pickers.answers = {chosen};
    auto dialog = open();
    click(*dialog, kBrowseExe);
    EXPECT_EQ(pickers.titles,
              std::vector<std::string>{"Choose ZSNES executable | ZSnes executable (ZSNES*.EXE)"});
    // The picker starts in the folder holding the configured executable, here the emu folder
    // written by the fixture.
    EXPECT_EQ(pickers.starts, std::vector<std::string>{home.file("emu")});
    EXPECT_EQ(findControl<QLineEdit>(dialog.get(), kEmulatorExe)->text().toStdString(), chosen);

    settings.emulatorExe = "";
    auto unconfigured = open();
    // No scripted answer is left, so the picker cancels; without a configured executable it starts
    // in the working folder passed to the dialog.
    click(*unconfigured, kBrowseExe);  // cancelled: the field stays empty
    EXPECT_EQ(pickers.starts.back(), home.path());
    EXPECT_TRUE(findControl<QLineEdit>(unconfigured.get(), kEmulatorExe)->text().isEmpty());
}

TEST(CreateFolderPath, CreatesEveryFolderAlongThePath) {
    test::TestFolder home;
    // Creates each missing level of A/B/C.
    createFolderPath(home.file("A/B/C"));
    EXPECT_TRUE(platform::folderExists(home.file("A/B/C")));
    // Running again with a trailing separator on folders that already exist still leaves them in
    // place.
    createFolderPath(home.file("A/B/C/"));  // a trailing separator and existing folders
    EXPECT_TRUE(platform::folderExists(home.file("A/B/C")));
}

TEST(CreateFolderPath, APathWithoutASeparatorCreatesNothing) {
    test::TestFolder home;
    // The current folder is home, so a relative SAVE would land at the path checked below if the
    // helper created it.
    test::CurrentFolder inHome(home.path());
    createFolderPath("SAVE");
    EXPECT_FALSE(platform::folderExists(home.file("SAVE")));
}

}  // namespace
}  // namespace qvr
