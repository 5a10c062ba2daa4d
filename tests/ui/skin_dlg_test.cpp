/*
 * Tests the skin dialog against real skin packages: the fixture points the settings at a SKINS and
 * a SAVE folder under a fresh home, builds zip packages there from skin.dat text, and opens a new
 * CSkinDlg on those settings, a colour scheme and a recording message sink. Helpers read the
 * list's rows and the author field and click buttons by control id, so each test sees only what
 * the dialog shows and returns. The cases cover which packages are listed and in what order, the
 * pre-selected row, the 50-character name limit, what OK and Cancel keep, and the colours dump
 * button with its messages.
 */
#include "ui/skin_dlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "platform/file_system.h"
#include "skin/colours_file.h"
#include "skin/skin_work_folder.h"
#include "support/skin_builder.h"
#include "ui/control_ids.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace skin_ids;
using test::Message;
using test::SkinBuilder;

class SkinDlgTest : public ::testing::Test {
protected:
    // The current skin is DEFAULT.ZIP named "Default"; the skins folder is made even when a test
    // adds no package, so the dialog lists an existing, empty folder.
    SkinDlgTest() {
        settings.skinsDirectory = home.file("SKINS");
        settings.saveDirectory = home.file("SAVE");
        settings.skinFile = "DEFAULT.ZIP";
        settings.skinName = "Default";
        std::filesystem::create_directories(settings.skinsDirectory);
    }
    // Each package holds only a skin.dat with the given text.
    void addSkin(const std::string& zip, const std::string& skinDat) const {
        SkinBuilder().skinDat(skinDat).writeTo(home.file("SKINS/" + zip));
    }
    // A new dialog is built from the fields as they are at the call, so a change to settings
    // beforehand is seen.
    std::unique_ptr<CSkinDlg> open() {
        return std::make_unique<CSkinDlg>(settings, scheme, messages);
    }
    static QListWidget* list(QWidget* dialog) {
        return findControl<QListWidget>(dialog, kSkinList);
    }
    static QStringList texts(QWidget* dialog) {
        QStringList all;
        for (int row = 0; row < list(dialog)->count(); ++row)
            all << list(dialog)->item(row)->text();
        return all;
    }
    static QString author(QWidget* dialog) {
        return findControl<QLineEdit>(dialog, kAuthor)->text();
    }
    static void click(QWidget* dialog, int id) { findControl<QPushButton>(dialog, id)->click(); }

    test::TestFolder home;
    FrontendSettings settings;
    // A recognisable scheme, so the dumped file can be compared with it byte for byte.
    ColourScheme scheme = test::countingScheme(5);
    test::RecordingMessages messages;
};

TEST_F(SkinDlgTest, ListsTheGoodSkinsSortedAndSelectsTheCurrentOne) {
    addSkin("DEFAULT.ZIP", "SKINNAME = \"Default\"\r\nAUTHOR = \"Us\"\r\n");
    addSkin("default2.zip", "SKINNAME = \"Default Blue\"\r\n");
    // bad.zip's AUTHOR quote is never closed and worse.zip's name is empty: neither is listed.
    // apple.zip's lower-case key is accepted, and its SCAN line does not count as a name.
    addSkin("bad.zip", "AUTHOR = \"Broken\r\nSKINNAME = \"Bad\"\r\n");
    addSkin("worse.zip", "SKINNAME = \"\"\r\n");
    addSkin("apple.zip", "SCAN = \"no skinname here\"\r\nskinname = \"apple\"\r\n");
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "QVR Skin Setup");
    // The sort ignores case: "apple" comes before "Default", although 'D' precedes 'a' in ASCII.
    EXPECT_EQ(texts(dialog.get()), (QStringList{"apple", "Default", "Default Blue"}));
    // "Default" begins two entries: the search starts at the second.
    EXPECT_EQ(list(dialog.get())->currentRow(), 1);
    EXPECT_EQ(author(dialog.get()), "Us");
    // "Default Blue" has no AUTHOR line, so the author field becomes empty.
    list(dialog.get())->setCurrentRow(2);
    EXPECT_EQ(author(dialog.get()), "");

    click(dialog.get(), kOk);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The file name comes back as it is spelt in the folder, in lower case here.
    EXPECT_EQ(dialog->skinFile(), "default2.zip");
    EXPECT_EQ(dialog->skinName(), "Default Blue");
}

TEST_F(SkinDlgTest, ALongNameIsStoredInFiftyCharacters) {
    const std::string name(60, 'x');
    // A SKINNAME line without "=" is read too; the name has 60 characters.
    addSkin("long.zip", "SKINNAME \"" + name + "\"");
    // The stored name is the first 50 characters, and it matches the listed skin, so row 0 is
    // selected.
    settings.skinName = name.substr(0, 50);
    auto dialog = open();
    EXPECT_EQ(list(dialog.get())->currentRow(), 0);
    click(dialog.get(), kOk);
    EXPECT_EQ(dialog->skinName(), name.substr(0, 50));
}

TEST_F(SkinDlgTest, CancelAndOkWithoutAChoiceKeepTheSkin) {
    {
        auto dialog = open();  // an empty list: OK closes with OK and keeps the settings
        click(dialog.get(), kOk);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->skinFile(), "DEFAULT.ZIP");
        EXPECT_EQ(dialog->skinName(), "Default");
    }
    addSkin("night.zip", "SKINNAME \"Night\"");
    {
        auto dialog = open();  // "Default" is not there: nothing selected, OK is Cancel
        EXPECT_EQ(list(dialog.get())->currentRow(), -1);
        EXPECT_EQ(author(dialog.get()), "");
        click(dialog.get(), kOk);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dialog->skinFile(), "DEFAULT.ZIP");
    }
    {
        auto dialog = open();
        // A choice made and then cancelled changes nothing.
        list(dialog.get())->setCurrentRow(0);
        click(dialog.get(), kCancel);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dialog->skinFile(), "DEFAULT.ZIP");
    }
}

// The dump lasts: it is kept beside the skins under the current skin's name, where neither a
// change of skin nor the close (both empty the skin work folder) takes it away.
TEST_F(SkinDlgTest, ColoursDatKeepsTheWindowsColoursBesideTheSkins) {
    // NO_SKINS does not exist, so the first dump fails and shows the error message.
    settings.skinsDirectory = home.file("NO_SKINS");
    // The dialog is a temporary: it is destroyed right after the click, which also closes it.
    click(open().get(), kColoursDat);
    settings.skinsDirectory = home.file("SKINS");
    // The name is the skin name lower-cased plus _COLOURS.DAT; a read-only file already there is
    // still replaced, as the success message and the read-back contents show.
    home.write("SKINS/default_COLOURS.DAT", std::string("old"));
    platform::setReadOnly(home.file("SKINS/default_COLOURS.DAT"));
    click(open().get(), kColoursDat);

    const std::string path = home.file("SKINS/default_COLOURS.DAT");
    EXPECT_EQ(
        messages.shown,
        (std::vector<Message>{
            {"Error!\rCould not create colours file!", "Create Colours.dat"},
            {"Current colours successfully dumped:\r\"" + path + "\"", "Create Colours.dat"}}));
    EXPECT_EQ(readColoursFile(path), scheme);
    // Both dialogs have been destroyed by now, and the work folder is gone.
    EXPECT_FALSE(std::filesystem::exists(skinWorkFolder(settings.saveDirectory)));
}

}  // namespace
}  // namespace qvr
