// The keyboard and the highlight on the real window: what Tab reaches and shows, the fixed
// information panel, and a list without a highlighted game.
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include "support/skin_builder.h"
#include "ui/info_panel.h"
#include "ui/main_window_layout.h"
#include "window_with_games.h"

namespace qvr::test {
namespace {

using namespace main_ids;
using test::SkinBuilder;

class WindowFocusTest : public WindowWithGames {
protected:
    InfoPanel* panel() const { return findControl<InfoPanel>(window.get(), kInfoValues); }
    QString focusName() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }
    void pressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    std::string previewGameName() { return window->findChild<PreviewController*>()->handedOver(); }
};

// The values never move away from their labels: not with the wheel, not with a click and the
// arrow keys, and Tab never stops there.
TEST_F(WindowFocusTest, TheInformationPanelNeitherScrollsNorTakesTheFocus) {
    start();
    const QString firstLine = panel()->document()->firstBlock().text();
    ASSERT_FALSE(firstLine.isEmpty());
    const QPoint middle = panel()->viewport()->rect().center();

    QWheelEvent wheel(middle, panel()->viewport()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel()->viewport(), &wheel);
    QTest::mouseClick(panel()->viewport(), Qt::LeftButton, {}, middle);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    panel()->verticalScrollBar()->setValue(3);  // whatever else may ask it to scroll

    EXPECT_EQ(panel()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(panel()->lineRect(0).top(), panel()->document()->documentMargin());
    EXPECT_NE(QApplication::focusWidget(), panel());
}

// Tab goes from the list up the right-hand column: the check box, then the panel's buttons in
// rows, left to right, and back to the list.
TEST_F(WindowFocusTest, TabFollowsThePanelInReadingOrder) {
    start();
    ASSERT_EQ(focusName(), controlName(kGameList));
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        pressTab();
        visited << focusName();
    }
    QStringList expected;
    for (int id : {kShowPanel, kEmulatorGeneral, kEmulatorThisGame, kFrontendCfg, kScan, kColours,
                   kSkins, kCompress, kRandomGame, kFlip, kRomReport, kGameList})
        expected << controlName(id);
    EXPECT_EQ(visited, expected);
}

// A skinned button with the focus wears a dotted frame of black and white dots inside its
// picture, which reads on a dark picture and on a light one.
TEST_F(WindowFocusTest, ASkinnedButtonShowsItHasTheFocus) {
    for (const char* folder : {"SKINS", "SAVE"}) platform::createFolder(home.file(folder));
    SkinBuilder()
        .skinDat("SKINNAME = \"Default\"\r\n")
        .picture("scan_up.png", solidPicture(78, 36, {0, 0, 0}))
        .picture("colours_up.png", solidPicture(78, 36, {255, 255, 255}))
        .writeTo(home.file("SKINS/DEFAULT.ZIP"));
    start();
    for (int id : {kScan, kColours}) {
        SCOPED_TRACE(id);
        auto* button = findControl<QPushButton>(window.get(), id);
        const QImage unfocused = button->grab().toImage();
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();

        EXPECT_NE(focused, unfocused);
        bool black = false, white = false;
        for (int x = 2; x < focused.width() - 3; ++x) {
            const QColor dot = focused.pixelColor(x, 2);
            black = black || dot == Qt::black;
            white = white || dot == Qt::white;
        }
        EXPECT_TRUE(black && white);
    }
}

// A click below the last game takes the highlight away: the panel and the preview show no game,
// and Enter says that none is selected; a click on a game brings them back.
TEST_F(WindowFocusTest, WithoutAHighlightedGameNothingIsShownOrLaunched) {
    start();
    ASSERT_EQ(gameList()->selectedItems().size(), 1);
    const QRect last = gameList()->visualItemRect(gameList()->item(2));
    QTest::mouseClick(gameList()->viewport(), Qt::LeftButton, {},
                      last.bottomLeft() + QPoint(10, 2 * last.height()));
    ASSERT_TRUE(gameList()->selectedItems().isEmpty());

    EXPECT_TRUE(panel()->values().isEmpty());
    EXPECT_EQ(previewGameName(), "");
    QTest::keyClick(gameList(), Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (Message{"You have not selected a game!", "No game selected!"}));

    QTest::mouseClick(gameList()->viewport(), Qt::LeftButton, {},
                      gameList()->visualItemRect(gameList()->item(0)).center());
    EXPECT_FALSE(panel()->values().isEmpty());
    EXPECT_EQ(previewGameName(), "A.smc");  // the line that stayed current
}

}  // namespace
}  // namespace qvr::test
