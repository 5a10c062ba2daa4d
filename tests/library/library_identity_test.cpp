// A rescan (and the rescan after a compression) finds each game again: it keeps its own
// options, its favourite mark and its play history.
#include "library/library_identity.h"

#include <chrono>

#include "app/game_database.h"
#include "library/compression_fixtures.h"
#include "library/game_list.h"
#include "library/scan_fixtures.h"

namespace qvr::test {
namespace {

using std::chrono::system_clock;

// Every identity here shares the second field, 1024, so cases differ only in CRC, subfolder, file
// name and member name; an empty member name stands for a file that is not inside an archive.
GameIdentity at(uint32_t crc, std::string subfolder, std::string fileName,
                std::string memberName = "") {
    return {crc, 1024, std::move(subfolder), std::move(fileName), std::move(memberName)};
}

// found holds one entry per fresh identity, in fresh order: the index of the earlier identity it
// was matched to, or -1 for a game seen for the first time.
struct MatchCase {
    const char* what;
    std::vector<GameIdentity> earlier;
    std::vector<GameIdentity> fresh;
    std::vector<int> found;
};

// A match needs the same image CRC first; among earlier games with that CRC the place decides. In
// the base-name case, C/Second.zip holding Second.smc takes earlier index 1 by its base name, and
// C/Other.smc then takes the one left, index 0. In the last case the second fresh copy gets -1
// because index 0 is already taken.
TEST(MatchIdentities, SameImageThenPlaceDecides) {
    const MatchCase cases[] = {
        {"the same file", {at(1, "", "Game.smc")}, {at(1, "", "Game.smc")}, {0}},
        {"names compare without case", {at(1, "Sub", "Game.smc")}, {at(1, "SUB", "GAME.SMC")}, {0}},
        {"compressed: the image in a zip of its base name",
         {at(1, "Sub", "Game.smc")},
         {at(1, "Sub", "Game.zip", "Game.smc")},
         {0}},
        {"another image at the same place is another game",
         {at(1, "", "Game.smc")},
         {at(2, "", "Game.smc")},
         {-1}},
        {"the same image elsewhere is the game moved",
         {at(1, "A", "Old.smc")},
         {at(1, "B", "New.smc")},
         {0}},
        {"a game gone takes nothing",
         {at(1, "", "A.smc"), at(2, "", "B.smc")},
         {at(2, "", "B.smc")},
         {1}},
        {"duplicates keep their places",
         {at(1, "A", "Game.smc"), at(1, "B", "Game.smc")},
         {at(1, "B", "Game.smc"), at(1, "A", "Game.smc")},
         {1, 0}},
        {"duplicates compressed keep their folders",
         {at(1, "A", "Game.smc"), at(1, "B", "Game.smc")},
         {at(1, "B", "Game.zip", "Game.smc"), at(1, "A", "Game.zip", "Game.smc")},
         {1, 0}},
        {"the base name wins over scan order among moved copies",
         {at(1, "A", "First.smc"), at(1, "A", "Second.smc")},
         {at(1, "C", "Second.zip", "Second.smc"), at(1, "C", "Other.smc")},
         {1, 0}},
        {"one earlier game is found once",
         {at(1, "", "Game.smc")},
         {at(1, "", "Game.smc"), at(1, "X", "Copy.smc")},
         {0, -1}},
    };
    // The case label is streamed so that a failure names the case that broke.
    for (const MatchCase& c : cases)
        EXPECT_EQ(matchIdentities(c.earlier, c.fresh), c.found) << c.what;
}

// Only frameskip is set, so each game can be given a distinct value and a value read back shows
// whose options it is.
GameOptions frameskip(uint8_t value) {
    GameOptions options{};
    options.frameskip = value;
    return options;
}

class RescanIdentity : public ScanTest {
protected:
    // The comparison is exact, so the case of the name counts. A game not found adds a non-fatal
    // failure and returns one static empty RomInfo, so the test can go on; anything written to
    // that object stays there for later calls.
    RomInfo& scanned(const std::string& fileName, const std::string& subfolder = "") {
        for (const auto& game : app.library.games)
            if (game->fileName == fileName && game->subfolder == subfolder) return *game;
        ADD_FAILURE() << subfolder << "/" << fileName << " not in the library";
        static RomInfo none;
        return none;
    }
    // Saving right after the change puts the options in the database on disk before the next scan.
    // An ASSERT failure here leaves only this helper, not the test.
    void giveOptions(const std::string& fileName, const std::string& subfolder, uint8_t value) {
        scanned(fileName, subfolder).options = std::make_unique<GameOptions>(frameskip(value));
        ASSERT_TRUE(saveLibrary(app.databasePath(), app.library, app.defaultOptions()).ok());
    }
    uint8_t frameskipOf(const std::string& fileName, const std::string& subfolder = "") {
        const RomInfo& game = scanned(fileName, subfolder);
        // A game without options reads as 0, so the tests give only nonzero values.
        return game.options ? game.options->frameskip : 0;
    }
    // What the next start finds in qvr.dat.
    uint8_t storedFrameskipOf(const std::string& fileName) {
        // The database file is read into a fresh library, so this checks the disk and not
        // app.library. It matches by file name alone and takes the first hit; a name not found
        // gives 0.
        GameLibrary stored;
        EXPECT_EQ(readLibraryFile(app.databasePath(), stored, false), LibraryLoadResult::loaded);
        for (const auto& game : stored.games)
            if (game->fileName == fileName) return game->options ? game->options->frameskip : 0;
        return 0;
    }
};

// Gone.smc is removed after its options are saved. The rescan must keep 5 for Kept.smc, give
// Plain.smc no options and leave two games.
TEST_F(RescanIdentity, AGameFoundAgainKeepsItsOwnOptionsAndAGoneOneLosesThem) {
    writeRom("Kept.smc", romBytes(1));
    writeRom("Gone.smc", romBytes(2));
    writeRom("Plain.smc", romBytes(3));
    ASSERT_EQ(scan().status, ScanStatus::completed);
    giveOptions("Kept.smc", "", 5);
    giveOptions("Gone.smc", "", 7);
    std::filesystem::remove(rom("Gone.smc"));

    ASSERT_EQ(scan().status, ScanStatus::completed);
    EXPECT_EQ(frameskipOf("Kept.smc"), 5);
    EXPECT_FALSE(scanned("Plain.smc").options);
    EXPECT_EQ(storedFrameskipOf("Kept.smc"), 5);
    EXPECT_EQ(app.library.gameCount(), 2);
}

// Both files hold the same image (CRC from romBytes(1)), so only the subfolders A and B can keep 3
// and 8 apart.
TEST_F(RescanIdentity, DuplicateImagesKeepTheirOwnOptionsByPlace) {
    writeRom("A/Game.smc", romBytes(1));
    writeRom("B/Game.smc", romBytes(1));
    ASSERT_EQ(scan().status, ScanStatus::completed);
    giveOptions("Game.smc", "A", 3);
    giveOptions("Game.smc", "B", 8);

    ASSERT_EQ(scan().status, ScanStatus::completed);
    EXPECT_EQ(frameskipOf("Game.smc", "A"), 3);
    EXPECT_EQ(frameskipOf("Game.smc", "B"), 8);
}

TEST_F(RescanIdentity, OptionsAndMarksFollowTheGameIntoItsZip) {
    writeRom("Game.smc", romBytes(1));
    writeRom("Other.smc", romBytes(2));
    ASSERT_EQ(scan().status, ScanStatus::completed);
    giveOptions("Game.smc", "", 5);
    const auto start = system_clock::now();
    app.marks.setFavourite(scanned("Game.smc"), true);
    // The run is recorded as three minutes, which comes back below as 180 seconds.
    ASSERT_TRUE(app.marks.recordRun(scanned("Other.smc"), start, start + std::chrono::minutes(3)));
    ASSERT_TRUE(saveGameMarks(app.marksPath(), app.marks).ok());

    // The list is taken from buildGameList, so the compression covers every game the list shows.
    std::vector<const RomInfo*> listed;
    for (const GameListItem& item : buildGameList(app.library, app.settings()))
        listed.push_back(item.game);
    CompressionRecorder recorder;
    ASSERT_TRUE(compressLibrary(app, signals, listed, recorder, 1).rescanFollows());
    // The test runs the scan itself once rescanFollows() says one is due.
    ASSERT_EQ(scan().status, ScanStatus::completed);  // the rescan that follows a compression

    // After compression the game is found as Game.zip with Game.smc as its member, and its
    // options, favourite mark and history must follow it there.
    const RomInfo& game = scanned("Game.zip");
    EXPECT_EQ(game.memberName, "Game.smc");
    EXPECT_EQ(frameskipOf("Game.zip"), 5);
    EXPECT_EQ(storedFrameskipOf("Game.zip"), 5);
    EXPECT_TRUE(app.marks.isFavourite(game));
    EXPECT_EQ(app.marks.history(scanned("Other.zip")).secondsPlayed, 180u);
    // The next start reads the marks where the games now are.
    GameMarks stored = readGameMarks(app.marksPath()).marks;
    EXPECT_TRUE(stored.isFavourite(game));
    EXPECT_EQ(stored.history(scanned("Other.zip")).runs, 1u);
}

TEST_F(RescanIdentity, MarksOfAGameNoLongerFoundWaitForItsReturn) {
    writeRom("Game.smc", romBytes(1));
    ASSERT_EQ(scan().status, ScanStatus::completed);
    app.marks.setFavourite(scanned("Game.smc"), true);
    // The bytes are read before the file is removed, so the same image, and so the same CRC, can
    // come back under another name.
    const auto image = folder.read("roms/Game.smc");
    std::filesystem::remove(rom("Game.smc"));
    ASSERT_EQ(scan().status, ScanStatus::completed);
    // The favourite mark is still held although the scan did not find the game.
    EXPECT_EQ(app.marks.all().size(), 1u);

    writeRom("Back/Renamed.smc", image);
    ASSERT_EQ(scan().status, ScanStatus::completed);
    // The image comes back in a new folder under a new name and is matched by its CRC, so the
    // waiting mark applies to it.
    EXPECT_TRUE(app.marks.isFavourite(scanned("Renamed.smc", "Back")));
}

}  // namespace
}  // namespace qvr::test
