#include "app/launch_game.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/game_database.h"
#include "app/launch_fixture.h"
#include "imaging/picture_file.h"
#include "platform/atomic_file.h"
#include "platform/single_instance.h"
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
        // Far apart beside the watcher's poll; saves closer together, within one two-second
        // step of a DOS time, are the watcher's own test, where no poll can miss them.
        {"seconds apart", "state:2@1100"},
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

// Damages the data of the entry `name` in the archive at `path`: the extraction stops there.
std::vector<uint8_t> damageEntry(const std::string& path, const std::string& name) {
    std::vector<uint8_t> zip = *platform::readWholeFile(path);
    const std::string text(zip.begin(), zip.end());
    const size_t data = text.find(name) + name.size();
    zip[data] ^= 0xFF;
    zip[data + 1] ^= 0xFF;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), std::streamsize(zip.size()));
    return zip;
}

TEST_F(LaunchGame, ADamagedArchiveIsKeptAsideNotReplacedByWhatCouldBeReadAndTheUserIsTold) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.srm", "sram"}, {"Hero.zst", "state"}});
    const std::vector<uint8_t> zip = damageEntry(saveFile("Hero.zip"), "Hero.zst");

    const Launched run = launch(&game, "");

    EXPECT_EQ(run.result.outcome, LaunchOutcome::played);
    EXPECT_EQ(run.result.saveArchive, SaveArchiveUnpack::setAside);
    EXPECT_EQ(run.result.damagedArchive, saveFile("Hero.damaged.zip"));
    EXPECT_EQ(dir.read("save/Hero.damaged.zip"), zip);
    const ZipContents expected = {{"Hero.srm", "sram"}};
    EXPECT_EQ(readZip(saveFile("Hero.zip")), expected);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Save Archive Error!");
    EXPECT_NE(messages.shown[0].text.find(saveFile("Hero.damaged.zip")), std::string::npos);
}

// When the damaged archive cannot be moved aside, packing after the run would replace it with
// the part that could be read: the packing is called off and the user told why.
TEST_F(LaunchGame, ADamagedArchiveThatCannotBeSetAsideIsNeitherPackedOverNorLost) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.srm", "sram"}, {"Hero.zst", "state"}});
    const std::vector<uint8_t> zip = damageEntry(saveFile("Hero.zip"), "Hero.zst");
    // Every name it could be kept under is taken.
    dir.write("save/Hero.damaged.zip", "taken");
    for (int n = 2; n < 1000; ++n)
        dir.write("save/Hero.damaged" + std::to_string(n) + ".zip", "taken");

    const Launched run = launch(&game, "srm");

    EXPECT_EQ(run.result.outcome, LaunchOutcome::played);
    EXPECT_EQ(run.result.saveArchive, SaveArchiveUnpack::damagedKept);
    EXPECT_EQ(run.watched.packing, SavePackResult::heldBack);
    EXPECT_EQ(dir.read("save/Hero.zip"), zip);
    EXPECT_EQ(readText(saveFile("Hero.srm")).size(), 8192u) << "the run's battery save, loose";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("the archive is not replaced"), std::string::npos)
        << messages.shown[0].text;
}

// A save folder that takes no more of an intact archive is no damage: the archive stays as it
// was, what was unpacked goes again, the emulator is not started and the message names the cause.
TEST_F(LaunchGame, ASaveFolderThatTakesNoMoreLeavesTheArchiveAndDoesNotStartTheGame) {
    struct Case {
        int cause;
        const char* said;
    };
    const Case cases[] = {
        {ENOSPC,
         "No space left on device.\nThe archive is kept as it was, and the game was not "
         "started.\nFree some space in the save folder"},
        {EDQUOT, "Disk quota exceeded"},
        {EROFS,
         "Read-only file system.\nThe archive is kept as it was, and the game was not "
         "started.\nThe save folder cannot be written into"},
        {EACCES, "The save folder cannot be written into"},
    };
    RomInfo& game = addGame("Hero.smc");
    writeZip(
        saveFile("Hero.zip"),
        {{"Hero.srm", "sram"}, {"Hero.zst", std::string(3 << 20, 'S')}, {"Hero.cht", "cheats"}});
    const auto archive = dir.read("save/Hero.zip");
    dir.write("save/Hero.zst", "older");
    platform::setFileModified(saveFile("Hero.zst"), platform::fromDosDateTime(kOldDosTime) - 60);
    dir.write("save/IMAG0000.BMP", "earlier screenshot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        messages.shown.clear();
        platform::setAtomicWriteFaultsForTesting(
            {.bytesPerFile = 1 << 20, .failureError = c.cause});
        const Launched run = launch(&game, "srm");
        platform::setAtomicWriteFaultsForTesting({});

        EXPECT_EQ(run.result.outcome, LaunchOutcome::saveArchiveNotUnpacked);
        EXPECT_EQ(run.result.saveArchive, SaveArchiveUnpack::notUnpacked);
        EXPECT_FALSE(readStandinRecord(dir.file("record.txt")).found) << "the emulator never ran";
        EXPECT_EQ(dir.read("save/Hero.zip"), archive);
        EXPECT_EQ(namesIn(save()),
                  (std::vector<std::string>{"Hero.zip", "Hero.zst", "IMAG0000.BMP"}));
        EXPECT_EQ(readText(saveFile("Hero.zst")), "older");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, "Save Archive Error!");
        EXPECT_NE(messages.shown[0].text.find(c.said), std::string::npos) << messages.shown[0].text;
    }
}

// Entries of any size unpack: the archive QVR made of a recorded movie and a battery save.
TEST_F(LaunchGame, AnArchiveWithAnEntryLargerThan64MiBUnpacksWhole) {
    RomInfo& game = addGame("Hero.smc");
    std::string movie(70 << 20, 'm');
    for (size_t i = 0; i < movie.size(); i += 4096) movie[i] = char(i >> 12);
    writeZip(saveFile("Hero.zip"), {{"Hero.zmv", movie}, {"Hero.zst", "state"}});

    const Launched run = launch(&game, "");

    EXPECT_EQ(run.result.saveArchive, SaveArchiveUnpack::unpacked);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(readStandinRecord(dir.file("record.txt")).found);
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"Hero.zip"});
    const ZipContents packed = readZip(saveFile("Hero.zip"));
    EXPECT_EQ(packed.at("Hero.zst"), "state");
    EXPECT_TRUE(packed.at("Hero.zmv") == movie);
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

// Whatever already has the name qvrpictmp in the save folder is the user's: a link, a folder of
// their own files (screenshots too), a file. It is left exactly as it was.
TEST_F(LaunchGame, TheScreenshotsSetAsideNeverTouchWhatIsAlreadyThere) {
    enum class Kind { link, folder, file };
    for (const Kind kind : {Kind::link, Kind::folder, Kind::file}) {
        SCOPED_TRACE(int(kind));
        std::filesystem::remove_all(save());
        std::filesystem::remove_all(dir.file("snap"));
        std::filesystem::remove_all(dir.file("elsewhere"));
        std::filesystem::create_directory(save());
        std::filesystem::create_directory(dir.file("elsewhere"));
        dir.write("elsewhere/IMAG0009.png", "the user's own picture");
        dir.write("elsewhere/notes.txt", "keep me");
        if (kind == Kind::link)
            std::filesystem::create_directory_symlink(dir.file("elsewhere"), saveFile("qvrpictmp"));
        else if (kind == Kind::folder)
            std::filesystem::copy(dir.file("elsewhere"), saveFile("qvrpictmp"));
        else
            dir.write("save/qvrpictmp", "a file of the user's");
        RomInfo& game = addGame("Hero.smc");
        dir.write("save/IMAG0000.BMP", "earlier");

        launch(&game, "imag:bmp");

        EXPECT_EQ(namesIn(dir.file("elsewhere")),
                  (std::vector<std::string>{"IMAG0009.png", "notes.txt"}));
        if (kind == Kind::link) {
            EXPECT_TRUE(std::filesystem::is_symlink(saveFile("qvrpictmp")));
        } else if (kind == Kind::folder) {
            EXPECT_EQ(namesIn(saveFile("qvrpictmp")),
                      (std::vector<std::string>{"IMAG0009.png", "notes.txt"}));
            EXPECT_EQ(readText(saveFile("qvrpictmp/notes.txt")), "keep me");
        } else {
            EXPECT_EQ(readText(saveFile("qvrpictmp")), "a file of the user's");
        }
        EXPECT_EQ(readText(saveFile("IMAG0000.BMP")), "earlier");
        EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.png"});
        EXPECT_EQ(namesIn(save()), (std::vector<std::string>{"IMAG0000.BMP", "qvrpictmp"}))
            << "the folder of a launch's own is gone";
        app.library.games.clear();
    }
}

// The window and qvrtool alike: a second launch from a save folder that a launch is playing
// from (from this home or another) changes nothing and says so.
TEST_F(LaunchGame, ASecondLaunchFromTheSameSaveFolderIsRefused) {
    RomInfo& game = addGame("Hero.smc");
    writeZip(saveFile("Hero.zip"), {{"Hero.zst", "A"}});
    const std::string archive = readText(saveFile("Hero.zip"));
    {
        platform::ExclusiveLock playing(saveFile(".qvr-launch.lock"),
                                        platform::ExclusiveLock::Target::file);
        ASSERT_TRUE(playing.held());

        EXPECT_EQ(launch(&game, "state").result.outcome, LaunchOutcome::saveFolderBusy);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, "Game already running!");
        EXPECT_NE(messages.shown[0].text.find(save()), std::string::npos);
        EXPECT_FALSE(readStandinRecord(dir.file("record.txt")).found);
        EXPECT_EQ(readText(saveFile("Hero.zip")), archive);
    }
    // A lock nobody holds any more, as a killed launch leaves its file, blocks nothing.
    dir.write("save/.qvr-launch.lock", "");
    EXPECT_EQ(launch(&game, "state").result.outcome, LaunchOutcome::played);
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"Hero.zip"});
}

// When the save folder holds the ROM, the save archive would be the ROM archive's name and a raw
// ROM would be packed as a save file and deleted: the launch is refused instead.
TEST_F(LaunchGame, ARomInTheSaveFolderIsNeverTakenForASaveFile) {
    struct Case {
        std::string fileName, subfolder, saveFolder;
    };
    const std::vector<Case> cases = {
        {"Rally Sprint.zip", "", "games"},
        {"Star Pilot.smc", "", "games/"},
        {"Star Pilot.smc", "SUB", "games/SUB"},
        // Another game of the same name, whose ROM the save folder holds.
        {"Star Pilot.sfc", "SUB", "games"},
    };
    addGame("Star Pilot.smc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName + " in " + c.saveFolder);
        messages.shown.clear();
        RomInfo& game = addGame(c.fileName, c.subfolder);
        const std::string rom = dir.file("games/Star Pilot.smc");
        const std::string romBytes = readText(rom);
        app.settings().saveDirectory = dir.file(c.saveFolder);

        EXPECT_EQ(launch(&game, "srm").result.outcome, LaunchOutcome::romInSaveFolder);

        EXPECT_EQ(readText(rom), romBytes);
        EXPECT_EQ(readText(dir.file("games/Rally Sprint.zip")), romBytes);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, "Invalid Save path");
        EXPECT_FALSE(readStandinRecord(dir.file("record.txt")).found);
    }
}

// Screenshots whose snapshots could not be written (the snapshot folder was full) are converted
// as their own game's by a later launch, of any game, rather than set aside as the user's.
TEST_F(LaunchGame, ScreenshotsNotWrittenForAFullSnapshotFolderAreConvertedLater) {
    RomInfo& hero = addGame("Hero.smc");
    RomInfo& other = addGame("Other.smc");
    app.settings().snapImageType = SnapImageType::bmp;
    dir.write("save/IMAG0000.png", "the user's own, never converted");
    platform::AtomicWriteFaults full;
    full.bytesPerFile = 20000;  // a snapshot is some 170 KB; the journals and settings fit
    platform::setAtomicWriteFaultsForTesting(full);
    const Launched first = launch(&hero, "imag:bmp");
    platform::setAtomicWriteFaultsForTesting({});
    ASSERT_EQ(first.result.screenshotsNotConverted, 1);
    ASSERT_EQ(namesIn(save()), (std::vector<std::string>{"IMAG0000.bmp", "IMAG0000.png"}));

    const Launched later = launch(&other, "");

    EXPECT_EQ(later.result.pendingConverted, 1);
    EXPECT_EQ(namesIn(dir.file("snap")), std::vector<std::string>{"Hero_1.bmp"});
    EXPECT_TRUE(loadPictureFile(dir.file("snap/Hero_1.bmp"), PictureFormat::bmp));
    EXPECT_EQ(namesIn(save()), std::vector<std::string>{"IMAG0000.png"});
    EXPECT_EQ(readText(saveFile("IMAG0000.png")), "the user's own, never converted");
    EXPECT_EQ(launch(&other, "").result.pendingConverted, 0) << "converted once";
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
    EXPECT_EQ(messages.shown[0].caption, "Emulator not started!");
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
