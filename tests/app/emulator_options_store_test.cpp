/*
 * Tests where stored options go: storeGameOptions keeps a game's own record in qvr.dat only while
 * it differs from the defaults and leaves the emulator's text file alone, while
 * storeGeneralOptions writes changed defaults to the emulator's text and GUI files and to qvr.cfg,
 * or to qvr.cfg alone when there is no emulator.
 */
#include "app/emulator_options_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_state.h"
#include "app/game_database.h"
#include "app/settings_file.h"
#include "emulator/emulator_fixtures.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// The library of one game beside a Windows build whose two files hold nothing but zeros.
class EmulatorOptionsStore : public ::testing::Test {
protected:
    void SetUp() override {
        state.programFolder = dir.path();
        state.emulator = {dir.file("zsnesw.exe"), dir.path(), EmulatorBuild::windows};
        // Zeros in the file against a default volume of 50 show, after a store, that the defaults
        // were written over them.
        dir.write("zsnesw.cfg", "; c\r\nSOUND=0\r\nVOLUME=0\r\n");
        dir.write("zguicfgw.dat", std::vector<uint8_t>(13200, 0));
        state.defaultOptions().volume = 50;
        auto game = std::make_unique<RomInfo>();
        game->fileName = "Aqua Quest.smc";
        state.library.games.push_back(std::move(game));
    }
    RomInfo& game() { return *state.library.games.front(); }
    // Copies the current defaults with one byte field set through a pointer to member, so a step
    // differs from the defaults in that field alone.
    GameOptions defaultsWith(uint8_t GameOptions::*field, uint8_t value) {
        GameOptions options = state.defaultOptions();
        options.*field = value;
        return options;
    }

    test::TestFolder dir;
    AppState state;
    test::RecordingMessages messages;
};

TEST_F(EmulatorOptionsStore, AGamesRecordIsCreatedOverwrittenKeptAndReleased) {
    struct Step {
        GameOptions chosen;
        GameOptionsChange change;
        bool ownRecord;
    };
    // The steps run in order on one game: the defaults make no record, a change creates one, the
    // same choice again changes nothing, another change overwrites it, and a return to the
    // defaults releases it.
    const Step steps[] = {
        {state.defaultOptions(), GameOptionsChange::none, false},
        {defaultsWith(&GameOptions::saveSlots, 3), GameOptionsChange::created, true},
        {defaultsWith(&GameOptions::saveSlots, 3), GameOptionsChange::none, true},
        {defaultsWith(&GameOptions::mouseWrap, 1), GameOptionsChange::overwritten, true},
        {state.defaultOptions(), GameOptionsChange::released, false},
    };
    for (const Step& step : steps) {
        // Removing qvr.dat first means its presence afterwards shows that this step alone wrote
        // it.
        fs::remove(dir.file("qvr.dat"));
        EXPECT_EQ(storeGameOptions(state, game(), step.chosen), step.change);
        ASSERT_EQ(bool(game().options), step.ownRecord);
        if (step.ownRecord) {
            EXPECT_TRUE(sameOptions(*game().options, step.chosen));
        }
        // qvr.dat is written exactly when something changed, with what the game now has.
        ASSERT_EQ(fs::exists(dir.file("qvr.dat")), step.change != GameOptionsChange::none);
        if (step.change == GameOptionsChange::none) continue;
        GameLibrary stored;
        ASSERT_EQ(readLibraryFile(dir.file("qvr.dat"), stored, false), LibraryLoadResult::loaded);
        // Reading the file back checks that the stored game has its own record exactly when the
        // game in memory does.
        EXPECT_EQ(bool(stored.games.front()->options), step.ownRecord);
    }
    // The emulator's files are not touched for a game.
    EXPECT_EQ(test::asText(dir.read("zsnesw.cfg")), "; c\r\nSOUND=0\r\nVOLUME=0\r\n");
}

TEST_F(EmulatorOptionsStore, ChangedGeneralOptionsGoIntoBothEmulatorFilesAndQvrCfg) {
    // The defaults chosen unchanged return false and create no qvr.cfg.
    EXPECT_FALSE(storeGeneralOptions(state, state.defaultOptions(), 0, messages));
    EXPECT_FALSE(fs::exists(dir.file("qvr.cfg")));

    GameOptions chosen = defaultsWith(&GameOptions::sound, 1);
    chosen.alternateTimer = 1;  // a Windows-only byte of the GUI file
    EXPECT_TRUE(storeGeneralOptions(state, chosen, 0, messages));
    EXPECT_TRUE(sameOptions(state.defaultOptions(), chosen));
    // VOLUME takes the default's 50 though only sound was chosen, since all the defaults are
    // written.
    EXPECT_EQ(test::asText(dir.read("zsnesw.cfg")), "; C\r\nSOUND= 1\r\nVOLUME= 50\r\n");
    EXPECT_EQ(dir.read("zguicfgw.dat").at(13135), 1);
    SettingsFileContents written;
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), written));
    EXPECT_TRUE(sameOptions(written.defaultOptions, chosen));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EmulatorOptionsStore, WithoutAnEmulatorTheGeneralOptionsStillReachQvrCfg) {
    // With the emulator cleared there are no emulator files to write, yet the store still reports
    // a change.
    state.emulator = {};
    const GameOptions chosen = defaultsWith(&GameOptions::skipEnter, 1);
    EXPECT_TRUE(storeGeneralOptions(state, chosen, 0, messages));
    SettingsFileContents written;
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), written));
    EXPECT_TRUE(sameOptions(written.defaultOptions, chosen));
}

}  // namespace
}  // namespace qvr
