// What a launch killed part way leaves (the game's options in the emulator's files, screenshots
// set aside) is put right at the next start and before the next launch. The kill itself is in
// tests/tool/killed_launch_test.cpp; here the state it leaves is made directly.
#include "app/launch_recovery.h"

#include <gtest/gtest.h>

#include "app/default_options.h"
#include "app/emulator_settings_journal.h"
#include "app/launch_fixture.h"
#include "app/screenshot_set_aside.h"

namespace qvr::test {
namespace {

class LaunchRecovery : public LaunchFixture {
protected:
    // The state a launch of Hero (FRAMESKIP 5, SOUND 0 of its own) killed while the emulator
    // ran leaves: the general settings recorded, the game's written into both files.
    RomInfo& killedWhileHeroRan() {
        general = app.defaultOptions();
        RomInfo& hero = addGame("Hero.smc");
        hero.options = std::make_unique<GameOptions>(general);
        hero.options->frameskip = 5;
        hero.options->sound = 0;
        hero.options->fpsAtStart = 1;
        EXPECT_TRUE(recordGeneralSettings(journal(), {app.emulator, save(), general}).ok());
        writeEmulatorFiles(app.emulator.folder, app.emulator.build, *hero.options, save(),
                           messages);
        return hero;
    }
    std::string journal() const { return emulatorSettingsJournalPath(app.programFolder); }
    GameOptions inEmulatorFiles() {
        GameOptions options = general;
        options.frameskip = options.sound = options.fpsAtStart = 99;
        readEmulatorFiles(app.emulator.folder, app.emulator.build, options, messages);
        return options;
    }

    GameOptions general;
};

TEST_F(LaunchRecovery, TheNextStartReadsTheGeneralSettingsNotTheKilledGamesOwn) {
    killedWhileHeroRan();
    app.defaultOptions() = GameOptions{};  // as qvr.cfg held them, before the emulator's files

    refreshDefaultOptions(app, messages);

    EXPECT_TRUE(sameOptions(app.defaultOptions(), general));
    EXPECT_EQ(app.defaultOptions().sound, 1);
    EXPECT_TRUE(sameOptions(inEmulatorFiles(), general));
    EXPECT_FALSE(platform::fileExists(journal()));
    EXPECT_TRUE(messages.shown.empty());
}

// Within a session (a qvrtool launch killed beside no window): the next launch, of a game
// without options of its own, neither learns the killed game's options nor leaves them.
TEST_F(LaunchRecovery, TheNextLaunchWritesTheGeneralSettingsBackFirst) {
    killedWhileHeroRan();
    RomInfo& other = addGame("Other.smc");

    const Launched run = launch(&other, "");

    EXPECT_EQ(run.result.outcome, LaunchOutcome::played);
    EXPECT_FALSE(run.result.optionsLearned);
    EXPECT_FALSE(other.options);
    EXPECT_TRUE(sameOptions(inEmulatorFiles(), general));
    EXPECT_FALSE(platform::fileExists(journal())) << "a finished launch leaves no record";
}

// A record names the folder of the emulator it was made for; another emulator's files (one
// configured since, or a folder a planted record names) are never written.
TEST_F(LaunchRecovery, ARecordOfAnotherEmulatorsFolderWritesNothingThere) {
    std::filesystem::create_directory(dir.file("elsewhere"));
    const std::string foreign = "; not QVR's\r\nSOUND = 0\r\n";
    dir.write("elsewhere/zsnes.cfg", foreign);
    GameOptions options = app.defaultOptions();
    options.sound = 1;
    ASSERT_TRUE(recordGeneralSettings(
                    journal(), {{"", dir.file("elsewhere"), EmulatorBuild::dos}, save(), options})
                    .ok());

    refreshDefaultOptions(app, messages);

    EXPECT_EQ(readText(dir.file("elsewhere/zsnes.cfg")), foreign);
    EXPECT_TRUE(platform::fileExists(journal())) << "kept for when that emulator is back";
}

TEST_F(LaunchRecovery, ScreenshotsSetAsideByAKilledLaunchComeBackUnconverted) {
    RomInfo& game = addGame("Hero.smc");
    dir.write("save/IMAG0000.BMP", "from an earlier run");
    const SetAsideScreenshots killed =
        setAsideScreenshots(save(), setAsideJournalPath(app.programFolder));
    ASSERT_FALSE(killed.folder.empty());
    ASSERT_FALSE(platform::fileExists(saveFile("IMAG0000.BMP")));

    launch(&game, "imag:bmp");

    EXPECT_EQ(readText(saveFile("IMAG0000.BMP")), "from an earlier run");
    EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.png"});
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"IMAG0000.BMP"});
}

}  // namespace
}  // namespace qvr::test
