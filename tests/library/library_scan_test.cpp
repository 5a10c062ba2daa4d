// The Scan command as a whole: busy period, signals, passes, database, append question.
#include <filesystem>

#include "app/game_database.h"
#include "library/scan_fixtures.h"

namespace qvr::test {
namespace {

using LibraryScan = ScanTest;

TEST_F(LibraryScan, ScanReplacesTheLibraryAndSavesIt) {
    writeRom("b.smc", romBytes(1));
    writeRom("A.smc", romBytes(2, 0));
    auto old = std::make_unique<RomInfo>();
    old->fileName = "gone.smc";
    app.library.games.push_back(std::move(old));
    app.library.zipsWithErrors.push_back({"gone.zip", 200, 0});
    app.settings().showJapanese = 0;

    const ScanResult result = scan();

    EXPECT_EQ(result.games, 2);
    EXPECT_EQ(result.uniqueGames, 2);
    EXPECT_EQ(result.problemArchives, 0);
    EXPECT_TRUE(result.databaseSaved);
    EXPECT_EQ(library().gameCount(), 2);
    EXPECT_TRUE(library().zipsWithErrors.empty());
    EXPECT_EQ(app.settings().showJapanese, 1);
    EXPECT_EQ(app.settings().showNonJapanese, 1);
    GameLibrary stored;
    ASSERT_EQ(readLibraryFile(app.databasePath(), stored, false), LibraryLoadResult::loaded);
    EXPECT_EQ(stored.gameCount(), 2);
    // The first game of the sorted list is handed to the preview.
    EXPECT_EQ(observer.handedOver, "A.smc");
}

TEST_F(LibraryScan, BusyPeriodAndSignals) {
    writeRom("game.smc", romBytes(1));
    scan();
    EXPECT_TRUE(observer.busySeen);
    EXPECT_FALSE(signals.BusyFlag);
    EXPECT_TRUE(signals.SelectionSignal.tryTake());
    EXPECT_TRUE(signals.ResumePreviewSignal.tryTake());
    EXPECT_FALSE(signals.ResumePreviewSignal.tryTake());
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"passStarted", "passFinished", "scanFinished"}));
}

TEST_F(LibraryScan, ProgressRangeCountsRomNamesPerFolder) {
    writeRom("a.smc", romBytes(1));
    writeRom("b.zip", {});
    writeRom("c.txt", {});
    writeRom("d.2", {});    // a later split part: not counted
    writeRom("e.jaz", {});  // ends in Z
    writeRom("sub/f.048", romBytes(2));
    scan();
    EXPECT_EQ(observer.ranges, (std::vector<int>{3, 1}));
    EXPECT_EQ(observer.lastPosition, 1);
}

TEST_F(LibraryScan, AppendQuestionOnlyForACdRomWhenTheSettingAsks) {
    FrontendSettings settings;
    settings.scanAppendPrompt = 1;
    EXPECT_TRUE(offersAppendScan(settings, true));
    EXPECT_FALSE(offersAppendScan(settings, false));
    settings.scanAppendPrompt = 0;
    EXPECT_FALSE(offersAppendScan(settings, true));

    // A ROM folder on a hard disk is never asked about, whatever the setting.
    app.settings().scanAppendPrompt = 1;
    writeRom("game.smc", romBytes(1));
    scan();
    EXPECT_TRUE(messages.asked.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LibraryScan, AppendPassAddsWithoutClearing) {
    writeRom("game.smc", romBytes(1));
    scanPass(app, observer);
    scanPass(app, observer);
    EXPECT_EQ(library().gameCount(), 2);
    EXPECT_EQ(library().duplicates.size(), 2u);
}

TEST_F(LibraryScan, SplitSetsWorkWithoutASaveFolder) {
    app.settings().saveDirectory = folder.file("missing");
    writeZip(rom("split.zip"), {{"GAME.1", romBytes(1)}, {"GAME.2", romBytes(2)}});
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    EXPECT_EQ(library().games[0]->imageSize, 2 * romBytes(1).size() - kCopierHeaderSize);
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

// A scan that finds nothing has its say in qvr.dat too: the next start shows no games.
TEST_F(LibraryScan, AnEmptyTreeLeavesADatabaseOfNoGames) {
    writeRom("gone.smc", romBytes(1));
    ASSERT_TRUE(scan().databaseSaved);
    std::filesystem::remove(rom("gone.smc"));

    const ScanResult result = scan();
    EXPECT_EQ(result.status, ScanStatus::completed);
    EXPECT_EQ(result.games, 0);
    EXPECT_TRUE(result.databaseSaved);
    GameLibrary stored;
    EXPECT_EQ(readLibraryFile(app.databasePath(), stored, false), LibraryLoadResult::loaded);
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// A ROM folder that is not there (a drive not mounted) is no empty collection: nothing is
// scanned, and the library and qvr.dat stay as they were.
TEST_F(LibraryScan, AMissingRomFolderChangesNothingAndSaysSo) {
    writeRom("kept.smc", romBytes(1));
    scan();
    const std::vector<uint8_t> database = folder.read("qvr.dat");
    observer.events.clear();
    signals.ResumePreviewSignal.tryTake();
    app.settings().romPath = folder.file("unmounted");
    app.settings().showJapanese = 0;

    const ScanResult result = scan();
    EXPECT_EQ(result.status, ScanStatus::romPathMissing);
    EXPECT_FALSE(result.databaseSaved);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"kept.smc"});
    EXPECT_EQ(folder.read("qvr.dat"), database);
    EXPECT_EQ(app.settings().showJapanese, 0);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_FALSE(signals.ResumePreviewSignal.tryTake());
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Scan Error!: The ROM path could not be found:\n\"" +
                                       folder.file("unmounted") +
                                       "\"\nThe game list is left as it was."});
}

}  // namespace
}  // namespace qvr::test
