// Finding a game in the list, favourites and the play history in the window, on a library the
// window scans itself, so that a rescan can follow.
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <chrono>

#include "support/rom_image_builder.h"
#include "ui/control_ids.h"
#include "ui/find_field.h"
#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr::test {
namespace {

using namespace main_ids;

class GameListFind : public ::testing::Test {
protected:
    GameListFind() : inHome(home.path()) {
        const std::pair<const char*, const char*> games[] = {
            {"Super Mario World.smc", "SUPER MARIOWORLD"},
            {"Pok\xC3\xA9mon Vert.smc", "POKEMON GREEN"},
            {"fzero.sfc", "F-ZERO"},
            {"Zelda.smc", "ZELDA"},
        };
        uint32_t seed = 1;
        for (const auto& [name, title] : games)
            home.write(std::string("GAMES/") + name,
                       RomImageBuilder().title(title).country(1).variedFiller(seed++).build());
        writeSettingsFile(home.path(), configuredSettings(home.path()), 0);
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        EXPECT_TRUE(window->initMainWindow());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        scan();
    }

    void scan() { findControl<QPushButton>(window.get(), kScan)->click(); }
    QListWidget* list() const { return findControl<QListWidget>(window.get(), kGameList); }
    QStringList shown() const {
        QStringList texts;
        for (int row = 0; row < list()->count(); ++row) texts << list()->item(row)->text();
        return texts;
    }
    QString count() const { return findControl<QLineEdit>(window.get(), kRomCount)->text(); }
    QString highlighted() const {
        return list()->currentItem() ? list()->currentItem()->text() : QString();
    }
    void highlight(const QString& text) {
        const auto items = list()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list()->setCurrentItem(items.front());
    }
    void typeInFind(const QString& text) {
        FindField* find = window->findField();
        find->selectAll();
        QTest::keyClick(find, Qt::Key_Delete);
        // Key by key, as a keyboard layout with accented letters types them.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(find, &press);
        }
    }
    std::string previewName() { return window->findChild<PreviewController*>()->handedOver(); }

    TestFolder home;
    CurrentFolder inHome;
    RecordingMessages messages;
    ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
};

const QString kMario = "Super Mario World.smc";
const QString kPokemon = QString::fromUtf8("Pok\xC3\xA9mon Vert.smc");

TEST_F(GameListFind, NarrowsAsTheUserTypes) {
    ASSERT_EQ(shown().size(), 4);
    QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window->findField()->isVisible());
    ASSERT_TRUE(window->findField()->hasFocus());
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"MARIO", {kMario}},          // case
        {"pokemon", {kPokemon}},      // accents
        {"Pok\xC3\xA9", {kPokemon}},  //
        {"f-zero", {"fzero.sfc"}},    // the internal name
        {"green", {kPokemon}},        //
        {"castlevania", {}},          // no match
        {"", {"fzero.sfc", kPokemon, kMario, "Zelda.smc"}},
    };
    for (const Case& c : cases) {
        typeInFind(QString::fromUtf8(c.typed));
        EXPECT_EQ(shown(), c.found) << c.typed;
        const QString expectedCount =
            c.found.size() == 4 ? QString("4") : QString("%1/4").arg(c.found.size());
        EXPECT_EQ(count(), expectedCount) << c.typed;
    }
}

TEST_F(GameListFind, KeepsTheHighlightWhileTheGameStaysAndEscapeGivesTheListBack) {
    highlight(kMario);
    QTest::keyClick(list(), Qt::Key_Slash);  // "/" in the list opens the field too
    ASSERT_TRUE(window->findField()->hasFocus());
    typeInFind("o");
    EXPECT_EQ(highlighted(), kMario);
    typeInFind("zel");  // Mario is gone: the first game found is highlighted and shown
    EXPECT_EQ(highlighted(), "Zelda.smc");
    EXPECT_EQ(previewName(), "Zelda.smc");
    QTest::keyClick(window->findField(), Qt::Key_Escape);
    EXPECT_FALSE(window->findField()->isVisible());
    EXPECT_EQ(shown().size(), 4);
    EXPECT_EQ(count(), "4");
    EXPECT_EQ(highlighted(), "Zelda.smc");
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_TRUE(window->isVisible());  // Escape never closes the window

    // Without the field the list's own type-ahead still finds by the first letters.
    QTest::keyClicks(list(), "su");
    EXPECT_EQ(highlighted(), kMario);
}

TEST_F(GameListFind, ARescanKeepsTheListNarrowedAndTheMarks) {
    highlight(kPokemon);
    QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(window->appState().marks.isFavourite(
        *list()->currentItem()->data(Qt::UserRole).value<const RomInfo*>()));
    EXPECT_TRUE(platform::fileExists(home.file("qvrplay.dat")));
    window->openFind();
    typeInFind("o");

    scan();
    EXPECT_EQ(shown(), (QStringList{"fzero.sfc", kPokemon, kMario}));
    EXPECT_EQ(count(), "3/4");
    window->closeFind();
    window->setFavouritesOnly(true);
    EXPECT_EQ(shown(), QStringList{kPokemon});  // the favourite followed its game
    EXPECT_EQ(count(), "1/4");
    EXPECT_EQ(window->gameNote(list()->item(0)), QString::fromUtf8("\xE2\x98\x85 Favourite"));

    QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);  // unmarked: the view empties
    EXPECT_TRUE(shown().isEmpty());
    window->setFavouritesOnly(false);
    EXPECT_EQ(shown().size(), 4);
}

TEST_F(GameListFind, TheContextMenuOffersTheGamesCommands) {
    highlight("Zelda.smc");
    const std::unique_ptr<QMenu> menu = window->makeListMenu();
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Play", "ZSnes &Cfg (This Game)...", "F&avourite",
                                  "Open ROM &Folder", "Copy File &Path", "&Find a Game...",
                                  "Favourites &Only", "&Recently Played"}));
}

// The find field narrowing the list, and a favourite's star with the play history tooltip. With
// QVR_SCREENSHOT_DIR set the pictures are written there (find_game.png,
// favourites_history.png).
TEST_F(GameListFind, Screenshots) {
    const auto end = std::chrono::system_clock::now();
    for (const QString& name : {kPokemon, QString("Zelda.smc")}) {
        highlight(name);
        QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
    }
    const RomInfo* zelda = list()->currentItem()->data(Qt::UserRole).value<const RomInfo*>();
    window->appState().marks.recordRun(*zelda, end - std::chrono::minutes(83), end);
    const QString folder = qEnvironmentVariable("QVR_SCREENSHOT_DIR");

    window->openFind();
    typeInFind("o");
    const QImage found = window->grab().toImage();
    EXPECT_EQ(found.size(), QSize(638, 462));
    if (!folder.isEmpty()) EXPECT_TRUE(found.save(folder + "/find_game.png", "PNG"));
    window->closeFind();

    // The tooltip the list shows over Zelda's line, drawn where it stands on the window.
    highlight("Zelda.smc");
    const QPoint over = list()->visualItemRect(list()->currentItem()).center();
    QHelpEvent help(QEvent::ToolTip, over, list()->viewport()->mapToGlobal(over));
    QApplication::sendEvent(list()->viewport(), &help);
    QWidget* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
        return tip != nullptr;
    }));
    EXPECT_TRUE(QToolTip::text().contains("Played once, last on"));
    EXPECT_TRUE(QToolTip::text().contains("1 h 23 min in all"));
    QImage marked = window->grab().toImage();
    {
        QPainter painter(&marked);
        painter.drawPixmap(tip->pos() - window->mapToGlobal(QPoint(0, 0)), tip->grab());
    }
    if (!folder.isEmpty()) EXPECT_TRUE(marked.save(folder + "/favourites_history.png", "PNG"));
}

}  // namespace
}  // namespace qvr::test
