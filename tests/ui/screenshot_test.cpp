// Pictures of the main window with a small library, for the README: each is checked to show
// the window at its size with its list, panel and preview drawn. With QVR_SCREENSHOT set to a
// file name the picture is written there too.
#include <QImage>
#include <QTest>

#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui/preview_controller.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace main_ids;

// The window at its size, and something drawn where each of `controls` is: no blank picture.
void expectDrawn(const CMainDlg& window, const QImage& picture,
                 std::initializer_list<int> controls) {
    EXPECT_EQ(picture.size(), QSize(638, 462));
    for (int id : controls)
        EXPECT_GT(test::colourCount(picture, test::areaOf(&window, findControl(&window, id))), 1)
            << "nothing drawn in control " << id;
}

void keepIfAsked(const QImage& picture) {
    const QString wanted = qEnvironmentVariable("QVR_SCREENSHOT");
    if (!wanted.isEmpty()) {
        EXPECT_TRUE(picture.save(wanted, "PNG"));
    }
}

TEST(Screenshot, MainWindowWithAFewGames) {
    test::TestFolder home;
    test::CurrentFolder inHome(home.path());
    GameLibrary library;
    const std::pair<const char*, uint8_t> games[] = {
        {"Aqua Quest.smc", 1},        {"block_drop.sfc", 1},   {"Castle of Mist.zip", 1},
        {"Dragon Lantern II.smc", 0}, {"galaxy racer.fig", 1}, {"Star Pilot (E).smc", 2},
        {"Tiny Knights.swc", 0},      {"zoo keeper.smc", 1}};
    uint16_t checksum = 0x1A2B;
    for (const auto& [name, country] : games) {
        auto game = test::makeGame(name, country);
        game->header.romSizeCode = 0x0A;  // 8 megabits, as the image is
        game->header.checksum = game->computedChecksum = checksum;
        game->header.checksumComplement = uint16_t(~checksum);
        checksum = uint16_t(checksum * 7 + 0x0F1);
        library.games.push_back(std::move(game));
    }
    library.nonJapStoredMB = 5.5f;
    library.nonJapUncompressedMB = 6;
    library.japStoredMB = 2;
    library.japUncompressedMB = 2;
    test::writeLibraryFile(home.path(), std::move(library));
    SettingsFileContents config = test::configuredSettings(home.path());
    // As after a first start: the configuration made the save folder, the default skin gave
    // its colours.
    home.write("SAVE/keep", std::string());
    config.colourScheme = test::defaultSkinColours();
    test::writeSettingsFile(home.path(), config, 2);

    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    ASSERT_TRUE(window.initMainWindow());
    window.show();
    // The slideshow has shown what it has for the selected game (no snapshot here).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window.findChild<PreviewController*>()->pictureSize().isEmpty(); },
        test::kPatience));
    const QImage picture = window.grab().toImage();

    expectDrawn(window, picture, {kGameList, kInfoValues, kInfoLegend, kPreview, kScan});
    EXPECT_TRUE(picture.save(QString::fromStdString(home.file("qvr.png")), "PNG"));
    keepIfAsked(picture);
}

// The information panel with the longest text of every description table selected: each value
// on its line beside its label. With QVR_SCREENSHOT set the window is written there.
TEST(Screenshot, InformationPanelWithTheLongestTexts) {
    test::TestFolder home;
    test::CurrentFolder inHome(home.path());
    GameLibrary library;
    library.games.push_back(test::longestTextsGame("Longest Texts (Europe).smc"));
    library.games.push_back(test::makeGame("Aqua Quest.smc", 1));
    library.nonJapStoredMB = library.nonJapUncompressedMB = 2;
    test::writeLibraryFile(home.path(), std::move(library));
    // Without the skin's colours the texts would be drawn in the background's colour.
    SettingsFileContents config = test::configuredSettings(home.path());
    config.colourScheme = test::defaultSkinColours();
    test::writeSettingsFile(home.path(), config, 1);

    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    CMainDlg window(std::make_unique<SharedSignals>(), messages, pickers);
    ASSERT_TRUE(window.initMainWindow());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.findChild<PreviewController*>()->pictureSize().isValid(); },
        test::kPatience));
    const QImage picture = window.grab().toImage();
    expectDrawn(window, picture, {kGameList, kInfoValues, kInfoLegend});
    keepIfAsked(picture);
}

}  // namespace
}  // namespace qvr
