#include "app/launch_game.h"

#include <gtest/gtest.h>

#include "app/game_database.h"
#include "app/launch_fixture.h"
#include "imaging/picture_file.h"
#include "support/small_disk.h"

namespace qvr::test {
namespace {

using LaunchGame = LaunchFixture;

TEST_F(LaunchGame, NothingSelectedOrRomMissingShowsItsMessageAndDoesNothingElse) {
    RomInfo& missing = addGame("Gone.smc");
    std::filesystem::remove(dir.file("games/Gone.smc"));
    RomInfo& folder = addGame("Folder.smc");
    std::filesystem::remove(dir.file("games/Folder.smc"));
    std::filesystem::create_directory(dir.file("games/Folder.smc"));
    dir.write("save/IMAG0000.BMP", "earlier");

    EXPECT_EQ(launch(nullptr, "").result.outcome, LaunchOutcome::noGameSelected);
    EXPECT_EQ(launch(&missing, "").result.outcome, LaunchOutcome::romNotFound);
    EXPECT_EQ(launch(&folder, "").result.outcome, LaunchOutcome::romNotFound);

    const std::vector<ShownMessage> expected = {
        {"You have not selected a game!", "No game selected!"},
        {dir.file("games/Gone.smc") + "\ncould not be found!", "Rom not found!"},
        {dir.file("games/Folder.smc") + "\ncould not be found!", "Rom not found!"},
    };
    EXPECT_EQ(messages.shown, expected);
    EXPECT_FALSE(readStandinRecord(dir.file("record.txt")).found) << "the emulator never ran";
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"IMAG0000.BMP"});
    EXPECT_EQ(app.lastLaunchedIndex, 0) << "the index is taken before the ROM is looked for";
}

TEST_F(LaunchGame, WithoutHistoryNoStateFileIsTouchedAndTheSaveFilesArePacked) {
    RomInfo& game = addGame("Hero.smc");  // saveSlots 0
    dir.write("save/Hero.zs1", "B");
    writeZip(saveFile("Hero.zip"), {{"Hero.zst", "A"}, {"Hero.srm", "sram"}});

    const Launched run = launch(&game, "sleep:100,state,srm");

    EXPECT_EQ(run.result.outcome, LaunchOutcome::played);
    EXPECT_EQ(run.watched.packing, SavePackResult::packed);
    EXPECT_EQ(run.watched.statesPushed, 0);
    const ZipContents packed = readZip(saveFile("Hero.zip"));
    EXPECT_EQ(packed.at("Hero.zst"), standinState(1, "Hero"));
    EXPECT_EQ(packed.at("Hero.zs1"), "B");
    EXPECT_EQ(packed.size(), 3u);
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"Hero.zip"});
    EXPECT_GT(waiter.calls, 0) << "the window is kept painted while the emulator runs";
    EXPECT_FALSE(signals.BusyFlag);
    EXPECT_TRUE(signals.ResumePreviewSignal.tryTake());
}

// Starting from .zst = A, .zs1 = B, .zs2 = C with three slots, the emulator saves twice.
TEST_F(LaunchGame, StatesSavedDuringTheRunEnterTheHistory) {
    struct Case {
        const char* name;
        const char* actions;
    };
    const Case cases[] = {
        {"seconds apart", "state:2@1100"},
        // Both within one second, and so within one two-second step of a DOS time.
        {"within one second", "state:2@600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(save());
        std::filesystem::create_directory(save());
        RomInfo& game = addGame("Hero.smc");
        game.options = std::make_unique<GameOptions>(app.defaultOptions());
        game.options->saveSlots = 3;
        writeZip(saveFile("Hero.zip"), {{"Hero.zst", "A"}, {"Hero.zs1", "B"}, {"Hero.zs2", "C"}});

        const Launched run = launch(&game, c.actions);

        EXPECT_EQ(run.watched.statesPushed, 2);
        const ZipContents packed = readZip(saveFile("Hero.zip"));
        const ZipContents expected = {{"Hero.zst", standinState(2, "Hero")},
                                      {"Hero.zs1", standinState(1, "Hero")},
                                      {"Hero.zs2", "A"}};
        EXPECT_EQ(packed, expected);
    }
}

TEST_F(LaunchGame, AStateSavedJustBeforeTheEmulatorEndsIsKept) {
    RomInfo& game = addGame("Hero.smc");
    game.options = std::make_unique<GameOptions>(app.defaultOptions());
    game.options->saveSlots = 2;
    writeZip(saveFile("Hero.zip"), {{"Hero.zst", "A"}});

    launch(&game, "state");

    const ZipContents expected = {{"Hero.zst", standinState(1, "Hero")}, {"Hero.zs1", "A"}};
    EXPECT_EQ(readZip(saveFile("Hero.zip")), expected);
}

TEST_F(LaunchGame, TheArchiveIsUnpackedAndMadeAnewWithoutZipNames) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.srm", "old sram"}, {"Other.srm", "not ours"}});
    dir.write("save/Hero.Zip.old", "an older archive");
    dir.write("save/HERO.CHT", "cheats");
    dir.write("save/Heroic.srm", "another game's");

    const Launched run = launch(&game, "srm");

    EXPECT_EQ(run.watched.packing, SavePackResult::packed);
    const ZipContents packed = readZip(saveFile("Hero.zip"));
    EXPECT_EQ(packed.size(), 2u);
    EXPECT_EQ(packed.count("HERO.CHT"), 1u);
    EXPECT_EQ(packed.at("Hero.srm").size(), 8192u) << "the emulator's new battery RAM";
    // Other.srm came out of the archive and, being no file of the game, stays loose: the
    // archive was made anew, not appended to.
    const std::vector<std::string> loose = {"Hero.Zip.old", "Hero.zip", "Heroic.srm", "Other.srm"};
    EXPECT_EQ(namesIn(save()), loose);
}

TEST_F(LaunchGame, ADamagedArchiveIsKeptAsideNotReplacedByWhatCouldBeRead) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.srm", "sram"}, {"Hero.zst", "state"}});
    // Damage the second entry's data: the extraction stops there.
    std::vector<uint8_t> zip = dir.read("save/Hero.zip");
    const std::string damaged(zip.begin(), zip.end());
    const size_t second = damaged.find("Hero.zst") + 8;
    zip[second] ^= 0xFF;
    zip[second + 1] ^= 0xFF;
    dir.write("save/Hero.zip", zip);

    launch(&game, "");

    EXPECT_EQ(dir.read("save/Hero.damaged.zip"), zip);
    const ZipContents expected = {{"Hero.srm", "sram"}};
    EXPECT_EQ(readZip(saveFile("Hero.zip")), expected);
}

TEST_F(LaunchGame, FilesThatAFailedPackingLeftLooseAreNotOverwrittenByTheArchive) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.srm", "archived"}});
    dir.write("save/Hero.srm", "newer, left loose");

    launch(&game, "");

    const ZipContents expected = {{"Hero.srm", "newer, left loose"}};
    EXPECT_EQ(readZip(saveFile("Hero.zip")), expected);
}

TEST_F(LaunchGame, NewScreenshotsBecomeNumberedSnapshotsAfterTheExistingOnes) {
    RomInfo& game = addGame("Hero.smc");
    app.settings().snapImageType = SnapImageType::bmp;
    dir.write("snap/hero_1.BMP", "an earlier snapshot");

    const Launched run = launch(&game, "imag:xyz,imag:bmp,imag:png");

    EXPECT_EQ(run.result.snapshotsConverted, 2);
    EXPECT_EQ(run.result.screenshotsNotConverted, 1);
    const std::vector<std::string> snaps = {"Hero_2.bmp", "Hero_3.bmp", "hero_1.BMP"};
    EXPECT_EQ(namesIn(dir.file("snap")), snaps);
    const auto second = loadPictureFile(dir.file("snap/Hero_2.bmp"), PictureFormat::bmp);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 256);
    EXPECT_EQ(second->height, 223);
    // The screenshot that is no picture stays where the emulator left it, and takes no number:
    // a gap would end the slideshow before the snapshots after it.
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"IMAG0000.xyz"});
}

// A snapshot folder that fills up: no screenshot is lost, the earlier snapshots stay whole, no
// half-written snapshot or temporary file is left, and no number is taken.
TEST_F(LaunchGame, AFullSnapshotFolderLeavesTheScreenshotsWhereTheEmulatorPutThem) {
    SmallDisk disk(dir.file("snap"), 384 << 10);
    // The space runs out across files, which only a real small disk shows.
    if (!disk.mounted()) GTEST_SKIP() << "needs a small tmpfs (root)";
    RomInfo& game = addGame("Hero.smc");
    app.settings().snapImageType = SnapImageType::bmp;
    dir.write("snap/Hero_1.bmp", std::string(120 << 10, 'e'));
    disk.arm();

    // Each is a 256 x 223 BMP of about 170 KB: the first fits, the second does not.
    const Launched run = launch(&game, "imag:bmp,imag:bmp");

    EXPECT_EQ(run.result.snapshotsConverted, 1);
    EXPECT_EQ(run.result.screenshotsNotConverted, 1);
    EXPECT_EQ(namesIn(dir.file("snap")), (std::vector<std::string>{"Hero_1.bmp", "Hero_2.bmp"}));
    EXPECT_EQ(readText(dir.file("snap/Hero_1.bmp")), std::string(120 << 10, 'e'));
    ASSERT_TRUE(loadPictureFile(dir.file("snap/Hero_2.bmp"), PictureFormat::bmp));
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"IMAG0001.bmp"});
}

TEST_F(LaunchGame, JpegSnapshotsEndInJpg) {
    RomInfo& game = addGame("Hero.smc");
    app.settings().snapImageType = SnapImageType::jpg;

    launch(&game, "imag:pcx");

    EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.jpg"});
    const auto picture = loadPictureFile(dir.file("snap/Hero_1.jpg"), PictureFormat::jpg);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 256);
}

TEST_F(LaunchGame, EarlierScreenshotsAreSetAsideAndComeBackUnconverted) {
    RomInfo& game = addGame("Hero.smc");
    dir.write("save/IMAG0000.BMP", "from an earlier run");
    dir.write("save/imag0001.png", "from another");

    const Launched run = launch(&game, "imag:bmp");

    EXPECT_EQ(run.result.snapshotsConverted, 1);
    EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.png"});
    const std::vector<std::string> back = {"IMAG0000.BMP", "imag0001.png"};
    EXPECT_EQ(namesIn(save()), back) << "no qvrpictmp is left";
    EXPECT_EQ(readText(saveFile("IMAG0000.BMP")), "from an earlier run");
}

TEST_F(LaunchGame, TheSetAsideFolderNeverFollowsALink) {
    RomInfo& game = addGame("Hero.smc");
    std::filesystem::create_directory(dir.file("elsewhere"));
    dir.write("elsewhere/precious.txt", "keep me");
    std::filesystem::create_directory_symlink(dir.file("elsewhere"), saveFile("qvrpictmp"));
    dir.write("save/IMAG0000.BMP", "earlier");

    launch(&game, "imag:bmp");

    EXPECT_EQ(namesIn(dir.file("elsewhere")), std::vector<std::string>{"precious.txt"});
    EXPECT_TRUE(std::filesystem::is_symlink(saveFile("qvrpictmp")));
    EXPECT_EQ(readText(saveFile("IMAG0000.BMP")), "earlier");
    EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.png"});
}

TEST_F(LaunchGame, SettingsChangedInTheEmulatorBecomeTheGamesOwnAndTheDefaultsReturn) {
    RomInfo& game = addGame("Hero.smc");

    const Launched run = launch(&game, "setting:FRAMESKIP=5");

    EXPECT_TRUE(run.result.optionsLearned);
    EXPECT_TRUE(run.result.librarySaved);
    ASSERT_TRUE(game.options);
    EXPECT_EQ(game.options->frameskip, 5);
    GameLibrary stored;
    ASSERT_EQ(readLibraryFile(app.databasePath(), stored, false), LibraryLoadResult::loaded);
    ASSERT_TRUE(stored.games.at(0)->options);
    EXPECT_EQ(stored.games.at(0)->options->frameskip, 5);

    GameOptions inFiles = app.defaultOptions();
    inFiles.frameskip = 9;
    readEmulatorFiles(app.emulator.folder, app.emulator.build, inFiles, messages);
    EXPECT_TRUE(sameOptions(inFiles, app.defaultOptions()));
}

TEST_F(LaunchGame, AnUnchangedRunLearnsNothing) {
    RomInfo& game = addGame("Hero.smc");
    EXPECT_FALSE(launch(&game, "").result.optionsLearned);
    EXPECT_FALSE(game.options);
    EXPECT_FALSE(std::filesystem::exists(app.databasePath()));
}

TEST_F(LaunchGame, AnEmulatorThatDoesNotStartStillHasTheStepsAfterTheRun) {
    RomInfo& game = addGame("Hero.smc");
    std::filesystem::permissions(app.settings().emulatorExe, std::filesystem::perms::owner_read);
    dir.write("save/Hero.srm", "sram");
    dir.write("save/IMAG0000.BMP", "earlier");

    const Launched run = launch(&game, "");

    EXPECT_EQ(run.result.outcome, LaunchOutcome::emulatorNotStarted);
    // The user is told why: the file may not be run.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, kEmulatorNotStartedCaption);
    EXPECT_NE(messages.shown[0].text.find("not marked as executable"), std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(run.watched.packing, SavePackResult::packed);
    const std::vector<std::string> left = {"Hero.zip", "IMAG0000.BMP"};
    EXPECT_EQ(namesIn(save()), left);
    EXPECT_FALSE(signals.BusyFlag);
    EXPECT_TRUE(signals.ResumePreviewSignal.tryTake());
}

TEST_F(LaunchGame, ARomNameWithBlanksQuotesADashAndShellCharactersArrivesAsOneArgument) {
    const std::string name = "-x \"Hero's\" $(touch pwned) `id`; & | *.smc";
    const std::string stem = name.substr(0, name.rfind('.'));
    RomInfo& game = addGame(name, "Sub Folder");
    for (const EmulatorBuild build : {EmulatorBuild::dos, EmulatorBuild::windows}) {
        SCOPED_TRACE(build == EmulatorBuild::dos ? "DOS build" : "Windows build");
        installEmulator(build);

        const Launched run = launch(&game, "state");

        EXPECT_EQ(run.result.outcome, LaunchOutcome::played);
        const StandinRecord record = readStandinRecord(dir.file("record.txt"));
        EXPECT_EQ(record.build, build == EmulatorBuild::dos ? "dos" : "windows");
        ASSERT_FALSE(record.arguments.empty());
        EXPECT_EQ(record.arguments.back(), dir.file("games/Sub Folder/" + name));
        EXPECT_EQ(record.workingFolder, dir.file("emu"));
        EXPECT_FALSE(std::filesystem::exists(dir.file("emu/pwned")));
        EXPECT_EQ(readZip(saveFile(stem + ".zip")).at(stem + ".zst"), standinState(1, stem));
    }
}

}  // namespace
}  // namespace qvr::test
