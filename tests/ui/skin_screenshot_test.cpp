// The skins as users first meet them: the window's pixels come from the skin's background where
// no control covers them, and differ from the plain window or the skin before. With
// QVR_DOCS_PICTURES set to a folder, pictures for the documentation are written there: the
// window flipped, with its control panel hidden and with the Console skin, the skin dialog and
// the colour dialog, each checked before it is kept.
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <mutex>

#include "skin/skin_loader.h"
#include "skin/skin_pictures.h"
#include "skin/skin_work_folder.h"
#include "ui/colour_dlg.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/picture_image.h"
#include "ui/skin_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace main_ids;

class SkinScreenshot : public ::testing::Test {
protected:
    SkinScreenshot() : inHome(home.path()), config(test::configuredSettings(home.path())) {
        home.write("SAVE/keep", std::string());  // the configuration dialog made the save folder
        config.colourScheme = test::defaultSkinColours();
    }

    std::unique_ptr<CMainDlg> start() {
        GameLibrary library;
        for (const char* name : {"Aqua Quest.smc", "Castle of Mist.zip", "Dragon Lantern II.smc",
                                 "galaxy racer.fig", "Star Pilot (E).smc", "Tiny Knights.swc"})
            library.games.push_back(test::makeGame(name, 1));
        library.nonJapStoredMB = 5.5f;
        library.nonJapUncompressedMB = 6;
        test::writeLibraryFile(home.path(), std::move(library));
        test::writeSettingsFile(home.path(), config, 1);
        auto window =
            std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        EXPECT_TRUE(window->initMainWindow());
        window->show();
        // The slideshow has shown what it has for the selected game: the skin's no-snapshot
        // picture.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !window->findChild<PreviewController*>()->pictureSize().isEmpty(); },
            test::kPatience));
        return window;
    }
    void save(const QImage& picture, const char* name) const {
        const QString folder = qEnvironmentVariable("QVR_DOCS_PICTURES");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(folder + "/" + name, "PNG")) << name;
        }
    }
    // The current skin's background as the work folder holds it.
    QImage skinBackground() const {
        const auto skin =
            loadSkin(skinWorkFolder(config.settings.saveDirectory), PictureFormat::png);
        if (!skin || !skin->pictures[SkinPictureId::main].picture) return {};
        return imageOf(*skin->pictures[SkinPictureId::main].picture);
    }

    test::TestFolder home;
    test::CurrentFolder inHome;
    SettingsFileContents config;
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
};

TEST_F(SkinScreenshot, TheDefaultSkinPaintsTheWindow) {
    config.settings.skinFile = "NONE.ZIP";
    const QImage plain = start()->grab().toImage();

    config.settings.skinFile = "DEFAULT.ZIP";
    auto window = start();
    const QImage skinned = window->grab().toImage();
    const QImage background = skinBackground();
    ASSERT_EQ(background.size(), QSize(634, 458));
    // Points no control covers: the corners, the middle column, between the bays.
    for (const QPoint at : {QPoint(3, 3), QPoint(319, 60), QPoint(319, 400), QPoint(300, 255),
                            QPoint(630, 455), QPoint(10, 270)}) {
        EXPECT_EQ(skinned.pixelColor(at), background.pixelColor(at - QPoint(2, 2)))
            << at.x() << "," << at.y();
        EXPECT_NE(skinned.pixelColor(at), plain.pixelColor(at)) << at.x() << "," << at.y();
    }

    findControl<QPushButton>(window.get(), kFlip)->click();
    const QImage flipped = window->grab().toImage();
    for (const QPoint at : {QPoint(3, 3), QPoint(300, 255), QPoint(10, 270)})
        EXPECT_EQ(flipped.pixelColor(at), background.pixelColor(633 - (at.x() - 2), at.y() - 2));
    save(flipped, "main_window_flipped.png");

    // With the control panel hidden the logo stands in its place.
    findControl<QCheckBox>(window.get(), kShowPanel)->click();
    ASSERT_TRUE(window->logoShown());
    save(window->grab().toImage(), "main_window_logo.png");
}

TEST_F(SkinScreenshot, TheConsoleSkin) {
    auto window = start();
    test::onNextModal([](QWidget* dialog) {
        auto* list = findControl<QListWidget>(dialog, skin_ids::kSkinList);
        list->setCurrentItem(list->findItems("Console", Qt::MatchExactly).at(0));
        findControl<QPushButton>(dialog, skin_ids::kOk)->click();
    });
    const QImage before = window->grab().toImage();
    findControl<QPushButton>(window.get(), kSkins)->click();
    ASSERT_EQ(window->appState().settings().skinName, "Console");
    const QImage console = window->grab().toImage();
    // The Console skin's own background where no control covers it, not the default skin's.
    const QImage background = skinBackground();
    ASSERT_EQ(background.size(), QSize(634, 458));
    for (const QPoint at : {QPoint(3, 3), QPoint(630, 455)}) {
        EXPECT_EQ(console.pixelColor(at), background.pixelColor(at - QPoint(2, 2)))
            << at.x() << "," << at.y();
        EXPECT_NE(console.pixelColor(at), before.pixelColor(at)) << at.x() << "," << at.y();
    }
    save(console, "main_window_console.png");
}

TEST_F(SkinScreenshot, TheTwoDialogs) {
    auto window = start();
    CSkinDlg skins(window->appState().settings(), window->appState().config.colourScheme, messages,
                   window.get());
    skins.show();
    const QImage skinsPicture = skins.grab().toImage();
    // Both skins QVR draws are offered, and the dialog is drawn around them.
    auto* list = findControl<QListWidget>(&skins, skin_ids::kSkinList);
    EXPECT_EQ(list->findItems("Default", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(list->findItems("Console", Qt::MatchExactly).size(), 1);
    EXPECT_GT(test::colourCount(skinsPicture, test::areaOf(&skins, list)), 1);
    save(skinsPicture, "skin_dialog.png");
    CColourDlg colours(window->appState().config.colourScheme, window.get());
    colours.show();
    const QImage plainColours = colours.grab().toImage();
    findControl<QPushButton>(&colours, colour_ids::kInvert)->click();
    const QImage inverted = colours.grab().toImage();
    EXPECT_GT(test::colourCount(inverted), 8);
    EXPECT_TRUE(inverted != plainColours) << "the inverted colours are shown";
    save(inverted, "colour_dialog.png");
}

}  // namespace
}  // namespace qvr
