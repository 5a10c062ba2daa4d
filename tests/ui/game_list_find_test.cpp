// Finding a game in the list, favourites and the play history in the window, on a library the
// window scans itself, so that a rescan can follow.
#include <QAbstractButton>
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
#include <filesystem>

#include "emulator/emulator_dialog_ids.h"
#include "support/rom_image_builder.h"
#include "ui/control_ids.h"
#include "ui/find_field.h"
#include "ui/main_dlg.h"
#include "ui/skin_dlg.h"
#include "ui_test_support.h"

namespace qvr::test {
namespace {

using namespace main_ids;

class GameListFind : public ::testing::Test {
protected:
    // With `skinFile`, the window as a user who has run QVR before sees it: the colours the
    // first start kept in qvr.cfg, that skin ("NONE.ZIP": the plain look) and its work folder.
    explicit GameListFind(const char* skinFile = nullptr) : inHome(home.path()) {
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
        SettingsFileContents config = configuredSettings(home.path());
        if (skinFile) {
            home.write("SAVE/keep", std::string());
            config.colourScheme = defaultSkinColours();
            config.settings.skinFile = skinFile;
        }
        writeSettingsFile(home.path(), config, 0);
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
        for (int row = 0; row < list()->count(); ++row)
            if (!list()->isRowHidden(row)) texts << list()->item(row)->text();
        return texts;
    }
    // The library's record that a line names.
    const RomInfo& gameOn(const QListWidgetItem* item) const {
        return *window->appState().library.games.at(item->data(kGamePlaceRole).toULongLong());
    }
    const RomInfo& gameOn(const QString& text) const {
        return gameOn(list()->findItems(text, Qt::MatchExactly).at(0));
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
    // A keystroke hides and shows lines: the list's items stay, it is not refilled.
    const QListWidgetItem* first = list()->item(0);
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
        EXPECT_EQ(list()->item(0), first) << c.typed;
        EXPECT_EQ(list()->count(), 4) << c.typed;
    }
}

// A game hidden by the find field is never the highlighted one: Enter would launch a game the
// user cannot see.
TEST_F(GameListFind, NoHiddenGameIsHighlighted) {
    highlight("Zelda.smc");
    window->openFind();
    typeInFind("castlevania");
    EXPECT_EQ(highlighted(), "");
    EXPECT_TRUE(list()->selectedItems().isEmpty());

    typeInFind("o");  // the first game found is highlighted and shown
    EXPECT_EQ(highlighted(), "fzero.sfc");
    EXPECT_EQ(previewName(), "fzero.sfc");
    // The list's own type-ahead passes over the hidden games.
    list()->setFocus();
    QTest::keyClicks(list(), "z");
    EXPECT_EQ(highlighted(), "fzero.sfc");
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(highlighted(), kPokemon);
}

// The lines name their games by their place in the library. A rescan that removes games and
// adds one renumbers the library: the favourite, the game's own options and a launch still take
// the game on the line.
TEST_F(GameListFind, CommandsTakeTheGameOnTheLineAfterARescanRenumbersTheLibrary) {
    highlight("Zelda.smc");
    QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(std::filesystem::remove(home.file("GAMES/fzero.sfc")));
    ASSERT_TRUE(std::filesystem::remove(home.file("GAMES/Super Mario World.smc")));
    home.write("GAMES/Another World.smc",
               RomImageBuilder().title("ANOTHER WORLD").country(1).variedFiller(9).build());
    scan();
    ASSERT_EQ(shown(), (QStringList{"Another World.smc", kPokemon, "Zelda.smc"}));
    for (int row = 0; row < list()->count(); ++row)
        EXPECT_EQ(QString::fromStdString(gameOn(list()->item(row)).fileName),
                  list()->item(row)->text());
    const GameMarks& marks = window->appState().marks;
    EXPECT_TRUE(marks.isFavourite(gameOn("Zelda.smc")));

    highlight(kPokemon);
    QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(marks.isFavourite(gameOn(kPokemon)));
    EXPECT_FALSE(marks.isFavourite(gameOn("Another World.smc")));

    QString caption;
    onNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        findControl<QAbstractButton>(dialog, emu_cfg_ids::kForcePalTiming)->click();
        findControl<QAbstractButton>(dialog, emu_cfg_ids::kOk)->click();
    });
    findControl<QAbstractButton>(window.get(), kEmulatorThisGame)->click();
    EXPECT_EQ(caption, "Configuration for - " + kPokemon);
    EXPECT_TRUE(gameOn(kPokemon).options);
    EXPECT_FALSE(gameOn("Another World.smc").options);
    EXPECT_FALSE(gameOn("Zelda.smc").options);

    // Its ROM gone, the launch of the game on the line names that game's file.
    ASSERT_TRUE(std::filesystem::remove(home.file("GAMES/Zelda.smc")));
    highlight("Zelda.smc");
    messages.shown.clear();
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(
        QString::fromStdString(messages.shown[0].text).endsWith("Zelda.smc\ncould not be found!"))
        << messages.shown[0].text;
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
    EXPECT_TRUE(window->appState().marks.isFavourite(gameOn(list()->currentItem())));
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

// The plain look and the two skins QVR brings: the names of their pictures end in these.
enum class Look { plain, defaultSkin, consoleSkin };
const char* pictureSuffix(Look look) {
    return look == Look::plain ? "" : look == Look::defaultSkin ? "_default" : "_console";
}

class GameListLooks : public GameListFind, public ::testing::WithParamInterface<Look> {
protected:
    GameListLooks() : GameListFind(GetParam() == Look::plain ? "NONE.ZIP" : "DEFAULT.ZIP") {}
};

// The find field narrowing the list, and a favourite's star with the play history tooltip, in
// each look. With QVR_SCREENSHOT_DIR set the pictures are written there (find_game*.png,
// favourites_history*.png).
TEST_P(GameListLooks, Screenshots) {
    if (GetParam() == Look::consoleSkin) {
        onNextModal([](QWidget* dialog) {
            auto* skins = findControl<QListWidget>(dialog, skin_ids::kSkinList);
            skins->setCurrentItem(skins->findItems("Console", Qt::MatchExactly).at(0));
            findControl<QPushButton>(dialog, skin_ids::kOk)->click();
        });
        findControl<QPushButton>(window.get(), kSkins)->click();
        ASSERT_EQ(window->appState().settings().skinName, "Console");
        window->activateWindow();  // back from the dialog, for the window's shortcuts
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    EXPECT_EQ(window->backgroundPicture().isNull(), GetParam() == Look::plain);
    const auto end = std::chrono::system_clock::now();
    for (const QString& name : {kPokemon, QString("Zelda.smc")}) {
        highlight(name);
        QTest::keyClick(list(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(window->appState().marks.isFavourite(gameOn(name))) << name.toStdString();
    }
    window->appState().marks.recordRun(gameOn(list()->currentItem()),
                                       end - std::chrono::minutes(83), end);
    const QString folder = qEnvironmentVariable("QVR_SCREENSHOT_DIR");
    const QString suffix = pictureSuffix(GetParam());

    window->openFind();
    typeInFind("o");
    const QImage found = window->grab().toImage();
    EXPECT_EQ(found.size(), QSize(638, 462));
    if (!folder.isEmpty()) {
        EXPECT_TRUE(found.save(folder + "/find_game" + suffix + ".png", "PNG"));
    }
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
    if (!folder.isEmpty()) {
        EXPECT_TRUE(marked.save(folder + "/favourites_history" + suffix + ".png", "PNG"));
    }
}

INSTANTIATE_TEST_SUITE_P(EachLook, GameListLooks,
                         ::testing::Values(Look::plain, Look::defaultSkin, Look::consoleSkin),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             switch (info.param) {
                                 case Look::plain:
                                     return std::string("Plain");
                                 case Look::defaultSkin:
                                     return std::string("DefaultSkin");
                                 case Look::consoleSkin:
                                     return std::string("ConsoleSkin");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
}  // namespace qvr::test
