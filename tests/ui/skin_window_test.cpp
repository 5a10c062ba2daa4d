// Skins applied to the real window: skin packages built here, the window started on them, and
// its pixels, buttons, tooltips and colours looked at.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <mutex>

#include "app/settings_file.h"
#include "platform/file_system.h"
#include "skin/skin_loader.h"
#include "skin/skin_pictures.h"
#include "skin/skin_work_folder.h"
#include "support/file_size_limit.h"
#include "support/skin_builder.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/main_window_layout.h"
#include "ui/picture_image.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace main_ids;
using test::Message;
using test::SkinBuilder;
using test::solidPicture;

// The background's fill, and a colour far from it for the single marked pixel.
constexpr Rgb kSky{20, 40, 160};
constexpr Rgb kMarker{250, 10, 10};

// A background with one marked pixel at its top-left corner, so a mirror shows.
Picture markedBackground() {
    // Pixels are stored three bytes each from index 0, so bytes 0 to 2 are the top-left pixel.
    Picture picture = solidPicture(634, 458, kSky);
    picture.pixels[0] = kMarker.red;
    picture.pixels[1] = kMarker.green;
    picture.pixels[2] = kMarker.blue;
    return picture;
}

QColor colourOf(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

class SkinWindowTest : public ::testing::Test {
protected:
    // The emulator file only needs to exist with an "MZ" start. The current skin is TEST.ZIP named
    // "Test", and SAVE and SKINS exist before any window starts.
    SkinWindowTest() : inHome(home.path()), config(test::configuredSettings(home.path())) {
        config.settings.emulatorExe = home.write("ZSNESW.EXE", std::string("MZ"));
        config.settings.skinFile = "TEST.ZIP";
        config.settings.skinName = "Test";
        std::filesystem::create_directories(home.file("SAVE"));
        std::filesystem::create_directories(home.file("SKINS"));
    }

    std::string skin(const std::string& name) const { return home.file("SKINS/" + name); }
    void start() {
        // The settings file must be written before the window is built, since initMainWindow reads
        // it.
        test::writeSettingsFile(home.path(), config);
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        ASSERT_TRUE(window->initMainWindow());
        window->show();
    }
    QWidget* control(int id) const { return findControl(window.get(), id); }
    QPushButton* button(int id) const { return findControl<QPushButton>(window.get(), id); }
    // The skin controller counts buttons by their position in kSkinButtons, so the id is turned
    // into that index.
    bool ownerDrawn(int id) const {
        const auto at = std::find(kSkinButtons.begin(), kSkinButtons.end(), id);
        return window->skinController().ownerDrawn(size_t(at - kSkinButtons.begin()));
    }
    // The window's pixel at a point inside a control, as the window shows it.
    QColor pixelIn(int id, QPoint offset = {4, 4}) const {
        // The control's position plus the offset, (4, 4) inside its corner by default, in the
        // grabbed window's pixels.
        return window->grab().toImage().pixelColor(control(id)->pos() + offset);
    }
    // Chooses a skin in the skin dialog by its display name and confirms it.
    void chooseSkin(const QString& name) {
        // The handler is registered before the click, since the modal dialog runs while click()
        // has not yet returned.
        test::onNextModal([name](QWidget* dialog) {
            auto* list = findControl<QListWidget>(dialog, skin_ids::kSkinList);
            const auto found = list->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found[0]);
            findControl<QPushButton>(dialog, skin_ids::kOk)->click();
        });
        button(kSkins)->click();
    }
    std::string workFile(const std::string& name) const {
        return skinWorkFolder(home.file("SAVE")) + "/" + name;
    }

    test::TestFolder home;
    test::CurrentFolder inHome;
    SettingsFileContents config;
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
};

TEST_F(SkinWindowTest, PicturesOfEachFormatDrawTheWindowAndItsButtons) {
    // The names mix cases and formats (BMP, PNG, PCX, JPEG); fe_cfg_up.png holds three bytes that
    // decode as no picture.
    SkinBuilder()
        .skinDat("SKINNAME = \"Test\"\r\nscanner = \"Find games\"\r\n")
        .picture("Main.BMP", markedBackground())
        .picture("zcfg_gen_up.png", solidPicture(78, 36, {0, 200, 0}))
        .picture("ZCFG_GEN_DOWN.pcx", solidPicture(78, 36, {200, 200, 0}))
        .picture("scan_up.jpg", solidPicture(78, 36, {0, 0, 0}))
        .file("fe_cfg_up.png", {'n', 'o', 't'})
        .picture("logo.pcx", solidPicture(101, 51, {255, 255, 255}))
        .writeTo(skin("TEST.ZIP"));
    start();

    ASSERT_EQ(window->backgroundPicture().size(), QSize(634, 458));
    EXPECT_EQ(window->backgroundPicture().pixelColor(0, 0), colourOf(kMarker));
    // The background is drawn 2 pixels in, so window pixel (3, 3) shows background pixel (1, 1):
    // sky, as only (0, 0) is marked.
    EXPECT_EQ(window->grab().toImage().pixelColor(3, 3), colourOf(kSky));
    // Up pictures decide: found (even undecodable) means owner-drawn.
    for (int id : {kEmulatorGeneral, kScan, kFrontendCfg}) EXPECT_TRUE(ownerDrawn(id)) << id;
    // None of these buttons has an up picture in the package.
    for (int id : {kEmulatorThisGame, kColours, kSkins, kCompress, kRomReport, kRandomGame, kFlip})
        EXPECT_FALSE(ownerDrawn(id)) << id;
    EXPECT_EQ(pixelIn(kEmulatorGeneral), QColor(0, 200, 0));
    // A picture that does not decode draws nothing: the background shows.
    EXPECT_EQ(pixelIn(kFrontendCfg), colourOf(kSky));
    EXPECT_NE(pixelIn(kColours), colourOf(kSky));  // a plain button draws itself

    button(kEmulatorGeneral)->setDown(true);
    // Held down, the button shows its down picture.
    EXPECT_EQ(pixelIn(kEmulatorGeneral), QColor(200, 200, 0));
    // Held without a down picture: nothing is drawn.
    button(kScan)->setDown(true);
    EXPECT_EQ(pixelIn(kScan), colourOf(kSky));
    button(kScan)->setDown(false);
    // Released, the black JPEG up picture shows again; lightness below 10 allows for JPEG loss.
    EXPECT_LT(pixelIn(kScan).lightness(), 10);

    // The logo, centred on the panel's area, shows while the panel is hidden.
    EXPECT_EQ(control(kLogo)->geometry(), QRect(485 - 50, 130 - 25, 101, 51));
    // With the panel shown the logo is not drawn and the background shows through.
    EXPECT_EQ(pixelIn(kLogo), colourOf(kSky));
    findControl<QCheckBox>(window.get(), kShowPanel)->click();
    EXPECT_EQ(pixelIn(kLogo), QColor(255, 255, 255));

    // The skin.dat scanner line gives Scan its tooltip; Skins keeps its built-in text, since the
    // skin gives none.
    EXPECT_EQ(control(kScan)->toolTip(), "Find games");
    EXPECT_EQ(control(kSkins)->toolTip(), "Select the frontend skin to use");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SkinWindowTest, ADownPictureIsDrawnWithTheUpPicturesSize) {
    SkinBuilder()
        .skinDat("")
        .picture("main.png", solidPicture(634, 458, kSky))
        .picture("scan_up.png", solidPicture(30, 20, {255, 0, 0}))
        .picture("scan_down.png", solidPicture(60, 30, {0, 255, 0}))
        .writeTo(skin("TEST.ZIP"));
    start();
    button(kScan)->setDown(true);
    // The up picture is 30 x 20, so (29, 19) is its last pixel and shows the down picture's green;
    // one step beyond in either direction the background shows, although the down picture is 60 x
    // 30.
    EXPECT_EQ(pixelIn(kScan, {29, 19}), QColor(0, 255, 0));
    EXPECT_EQ(pixelIn(kScan, {31, 19}), colourOf(kSky));
    EXPECT_EQ(pixelIn(kScan, {29, 21}), colourOf(kSky));
}

TEST_F(SkinWindowTest, ASkinWithoutSkinDatGivesWhiteTextAndPlainButtons) {
    // The user's scheme before the start; the skin carries a different colours file.
    config.colourScheme = test::countingScheme(1);
    SkinBuilder()
        .picture("main.png", solidPicture(634, 458, kSky))
        .picture("scan_up.png", solidPicture(78, 36, {255, 0, 0}))
        .colours(test::countingScheme(100))
        .writeTo(skin("TEST.ZIP"));
    start();
    for (int id : kSkinButtons) EXPECT_FALSE(ownerDrawn(id)) << id;
    // Without skin.dat, main.png is not used as the background either.
    EXPECT_TRUE(window->backgroundPicture().isNull());
    const ColourScheme& scheme = window->appState().config.colourScheme;
    // The first 27 of the 54 bytes become 255 (white text); the rest keep the user's values, so
    // byte 30 is expected as 31, and the skin's own colours are not taken.
    for (size_t i = 0; i < 54; ++i) EXPECT_EQ(scheme.bytes[i], i < 27 ? 255 : 1 + i) << i;
    EXPECT_EQ(findControl<QListWidget>(window.get(), kGameList)->palette().color(QPalette::Text),
              QColor(255, 255, 255));
    EXPECT_EQ(control(kScan)->toolTip(), "Scan the configured rom path for games");
    EXPECT_TRUE(messages.shown.empty());
}

// A skin that cannot be extracted for a passing reason (here its description does not fit the
// space left in the save folder) is no skin without a description: no colour changes, in the
// window or in qvr.cfg at close.
TEST_F(SkinWindowTest, ASkinThatCannotBeExtractedChangesNoColour) {
    config.colourScheme = test::countingScheme(1);
    // The description, over 64 KiB of padding, is larger than the 16 KiB limit set below.
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"\r\n" + std::string(64 << 10, ';'))
        .picture("scan_up.png", solidPicture(78, 36, {255, 0, 0}))
        .writeTo(skin("TEST.ZIP"));
    {
        // The limit lasts only for the start, so the settings can be written at close.
        test::FileSizeLimit fullSaveFolder(16 << 10);
        start();
    }
    for (int id : kSkinButtons) EXPECT_FALSE(ownerDrawn(id)) << id;
    EXPECT_EQ(window->appState().config.colourScheme, test::countingScheme(1));
    EXPECT_TRUE(messages.shown.empty());
    window->close();
    SettingsFileContents written;
    ASSERT_TRUE(loadSettings(home.file("qvr.cfg"), written));
    // The colours written at close are still the user's own.
    EXPECT_EQ(written.colourScheme, test::countingScheme(1));
}

TEST_F(SkinWindowTest, SwitchingToABrokenSkinKeepsThePicturesButPlainsTheButtons) {
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"")
        .picture("main.png", markedBackground())
        .picture("scan_up.png", solidPicture(78, 36, {255, 0, 0}))
        .writeTo(skin("TEST.ZIP"));
    // This package holds its description under another file name; it is not chosen in this test.
    SkinBuilder().skinDat("SKINNAME \"Broken\"", "readme.txt").writeTo(skin("BROKEN.ZIP"));
    SkinBuilder().skinDat("SKINNAME \"Lost\"").writeTo(skin("LOST.ZIP"));
    start();
    ASSERT_TRUE(ownerDrawn(kScan));
    // Listed, then gone before it is applied: it cannot be read.
    test::onNextModal([&](QWidget* dialog) {
        auto* list = findControl<QListWidget>(dialog, skin_ids::kSkinList);
        list->setCurrentItem(list->findItems("Lost", Qt::MatchExactly).at(0));
        // The package is deleted after it was listed but before OK applies it.
        platform::deleteFile(skin("LOST.ZIP"));
        findControl<QPushButton>(dialog, skin_ids::kOk)->click();
    });
    button(kSkins)->click();
    // The setting still switches to the lost package, while its buttons fall back to plain.
    EXPECT_EQ(window->appState().settings().skinFile, "LOST.ZIP");
    EXPECT_FALSE(ownerDrawn(kScan));
    // The previous skin's background is kept, marker still at the top-left.
    EXPECT_EQ(window->backgroundPicture().pixelColor(0, 0), colourOf(kMarker));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SkinWindowTest, ASkinChosenWhileFlippedIsMirroredWithItsLogoOnTheLeft) {
    // The window starts in the flipped layout.
    config.settings.flipState = kFlippedLayout;
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"")
        .picture("main.png", markedBackground())
        .writeTo(skin("TEST.ZIP"));
    SkinBuilder()
        .skinDat("SKINNAME \"Second\"")
        .picture("main.png", markedBackground())
        .picture("logo.png", solidPicture(60, 40, {255, 255, 0}))
        .writeTo(skin("SECOND.ZIP"));
    start();
    // At start-up the restored flip mirrors the background once.
    EXPECT_EQ(window->backgroundPicture().pixelColor(633, 0), colourOf(kMarker));

    chooseSkin("Second");
    EXPECT_EQ(window->backgroundPicture().pixelColor(633, 0), colourOf(kMarker));
    // The window pixel is the background pixel (633, 0) moved 2 in on each axis.
    EXPECT_EQ(window->grab().toImage().pixelColor(635, 2), colourOf(kMarker));
    // 60 x 40 centred on (485, 130), and moved 334 pixels to the left in the flipped layout: x =
    // 485 - 30 - 334 = 121.
    EXPECT_EQ(control(kLogo)->geometry(), QRect(485 - 30 - 334, 130 - 20, 60, 40));
    // Flipping back puts everything where an unflipped window has it.
    button(kFlip)->click();
    EXPECT_EQ(window->backgroundPicture().pixelColor(0, 0), colourOf(kMarker));
    EXPECT_EQ(control(kLogo)->geometry(), QRect(485 - 30, 130 - 20, 60, 40));
}

TEST_F(SkinWindowTest, AWorkFolderThatIsALinkIsNeitherFilledNorRead) {
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"")
        .picture("scan_up.png", solidPicture(78, 36, {255, 0, 0}))
        .writeTo(skin("TEST.ZIP"));
    home.write("elsewhere/SKIN.DAT", std::string("SCAN \"Planted\""));
    home.write("elsewhere/keep.txt", std::string("mine"));
    // The work folder is a link to a folder holding a planted description and a file of its own.
    std::filesystem::create_directory_symlink(home.file("elsewhere"),
                                              skinWorkFolder(home.file("SAVE")));
    start();
    // The planted SCAN line is not read: Scan stays plain with its built-in tooltip.
    EXPECT_FALSE(ownerDrawn(kScan));
    EXPECT_EQ(control(kScan)->toolTip(), "Scan the configured rom path for games");
    EXPECT_TRUE(platform::fileExists(home.file("elsewhere/keep.txt")));
    // Nothing from the package is extracted into the linked folder.
    EXPECT_FALSE(platform::fileExists(home.file("elsewhere/scan_up.png")));
    window->close();
    // Closing does not empty the linked folder either.
    EXPECT_TRUE(platform::fileExists(home.file("elsewhere/keep.txt")));
}

TEST_F(SkinWindowTest, ColoursDatCountsAtTheFirstRunAndFromTheDialogOnly) {
    const ColourScheme mine = test::countingScheme(1);
    const ColourScheme skins = test::countingScheme(100);
    // The user's scheme and the package's COLOURS.DAT differ, so it shows which one is in use.
    config.colourScheme = mine;
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"")
        .colours(skins, "COLOURS.DAT")
        .writeTo(skin("TEST.ZIP"));
    SkinBuilder().skinDat("SKINNAME \"Plain\"").writeTo(skin("PLAIN.ZIP"));
    start();
    // A start that is not the first run leaves the skin's colours unused.
    EXPECT_EQ(window->appState().config.colourScheme, mine);
    // colours.dat is there: the tooltip takes the ToolTips colours of the scheme in use.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText),
              colourOf(mine.foreground(ColourComponent::ToolTips)));

    chooseSkin("Plain");  // no colours.dat: the user's colours stay
    EXPECT_EQ(window->appState().config.colourScheme, mine);
    chooseSkin("Test");
    // Choosing the skin in the dialog takes its colours, in the scheme, the list and the tooltips.
    EXPECT_EQ(window->appState().config.colourScheme, skins);
    EXPECT_EQ(findControl<QListWidget>(window.get(), kGameList)->palette().color(QPalette::Base),
              colourOf(skins.background(ColourComponent::GamesList)));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
              colourOf(skins.background(ColourComponent::ToolTips)));
}

TEST_F(SkinWindowTest, AtTheFirstRunTheDefaultSkinIsInstalledAndItsColoursTaken) {
    const std::string exe = config.settings.emulatorExe;
    // No settings file is written: this is a first run, and the configuration dialog opens during
    // initMainWindow; the handler fills in the emulator and confirms.
    window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
    test::onNextModal([&](QWidget* dialog) {
        findControl<QLineEdit>(dialog, frontend_cfg_ids::kEmulatorExe)
            ->setText(QString::fromStdString(exe));
        findControl<QPushButton>(dialog, frontend_cfg_ids::kOk)->click();
    });
    ASSERT_TRUE(window->initMainWindow());
    EXPECT_TRUE(platform::fileExists(skin("DEFAULT.ZIP")));
    EXPECT_TRUE(platform::fileExists(skin("CONSOLE.ZIP")));
    // The work folder's colours.dat is byte for byte the scheme the window now uses.
    const auto coloursDat = platform::readWholeFile(workFile("colours.dat"));
    ASSERT_TRUE(coloursDat);
    EXPECT_TRUE(std::equal(coloursDat->begin(), coloursDat->end(),
                           window->appState().config.colourScheme.bytes.begin()));
    EXPECT_TRUE(ownerDrawn(kScan));
    EXPECT_EQ(control(kScan)->toolTip(), "Scan the ROM folder for games");
}

TEST_F(SkinWindowTest, AUsersDefaultZipIsNeverReplaced) {
    home.write("SKINS/default.zip", std::string("my own"));
    start();
    // Still the 6 bytes of "my own": the existing file is not overwritten.
    EXPECT_EQ(home.read("SKINS/default.zip").size(), 6u);
    // The lower-case default.zip already there also keeps DEFAULT.ZIP and CONSOLE.ZIP from being
    // installed.
    EXPECT_FALSE(platform::fileExists(skin("DEFAULT.ZIP")));
    EXPECT_FALSE(platform::fileExists(skin("CONSOLE.ZIP")));
}

TEST_F(SkinWindowTest, TheSecondSkinSwitchesTheWholeLook) {
    // The default skin, installed at start because no default.zip exists, is the current one.
    config.settings.skinFile = "DEFAULT.ZIP";
    config.settings.skinName = "Default";
    start();
    const QImage defaultLook = window->grab().toImage();
    chooseSkin("Console");
    EXPECT_EQ(window->appState().settings().skinFile, "CONSOLE.ZIP");
    EXPECT_EQ(window->appState().settings().skinName, "Console");
    const QImage consoleLook = window->grab().toImage();
    EXPECT_NE(consoleLook.pixelColor(3, 3), defaultLook.pixelColor(3, 3));
    // (39, 18) lies inside the Scan button, where the two skins' button pictures differ.
    EXPECT_NE(consoleLook.pixelColor(control(kScan)->pos() + QPoint(39, 18)),
              defaultLook.pixelColor(control(kScan)->pos() + QPoint(39, 18)));
    for (int id : kSkinButtons) EXPECT_TRUE(ownerDrawn(id)) << id;
    EXPECT_EQ(control(kRandomGame)->toolTip(), "Surprise me");

    // Hiding the control panel shows the console's own logo, not an empty frame.
    const auto console = loadSkin(skinWorkFolder(home.file("SAVE")), PictureFormat::png);
    ASSERT_TRUE(console && console->pictures[SkinPictureId::logo].picture);
    const QImage logo = imageOf(*console->pictures[SkinPictureId::logo].picture);
    // 220 x 180 centred on (485, 130): 485 - 110 and 130 - 90.
    EXPECT_EQ(control(kLogo)->geometry(), QRect(485 - 110, 130 - 90, 220, 180));
    findControl<QCheckBox>(window.get(), kShowPanel)->click();
    const QImage hidden = window->grab().toImage();
    int drawn = 0;
    // Every fourth pixel in each direction is sampled; for a 220 x 180 logo that is 55 x 45 = 2475
    // samples, and more than 2227 must match.
    for (int y = 0; y < logo.height(); y += 4)
        for (int x = 0; x < logo.width(); x += 4)
            drawn +=
                hidden.pixelColor(control(kLogo)->pos() + QPoint(x, y)) == logo.pixelColor(x, y);
    EXPECT_GT(drawn, (logo.width() / 4) * (logo.height() / 4) * 9 / 10);
}

TEST_F(SkinWindowTest, TheSkinsNoSnapshotPictureGoesToThePreviewAtOnce) {
    GameLibrary library;
    library.games.push_back(test::makeGame("game.smc", 1));
    test::writeLibraryFile(home.path(), std::move(library));
    SkinBuilder()
        .skinDat("SKINNAME \"Test\"")
        .picture("NoSnap.png", solidPicture(40, 30, {1, 2, 3}))
        .writeTo(skin("TEST.ZIP"));
    SkinBuilder().skinDat("SKINNAME \"Plain\"").writeTo(skin("PLAIN.ZIP"));
    start();
    // The preview's current picture size tells which picture the slideshow shows.
    auto shown = [&] { return window->findChild<PreviewController*>()->pictureSize(); };
    // The game has no snapshot: the slideshow shows the skin's picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == QSize(40, 30); }, test::kPatience));
    chooseSkin("Plain");
    // The plain skin has no NoSnap picture, so the preview changes at once to the program's own
    // 256 x 223 picture.
    EXPECT_EQ(shown(), QSize(256, 223));  // the program's own
    chooseSkin("Test");
    // Choosing the first skin again brings its 40 x 30 picture back without waiting.
    EXPECT_EQ(shown(), QSize(40, 30));
}

TEST_F(SkinWindowTest, ShutdownRemovesTheWorkFolder) {
    SkinBuilder().skinDat("SKINNAME \"Test\"").writeTo(skin("TEST.ZIP"));
    start();
    // The running window has extracted the skin's description into the work folder.
    ASSERT_TRUE(platform::fileExists(workFile("SKIN.DAT")));
    window->close();
    // Closing the window deletes the whole work folder.
    EXPECT_FALSE(platform::folderExists(skinWorkFolder(home.file("SAVE"))));
}

}  // namespace
}  // namespace qvr
