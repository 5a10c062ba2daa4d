// Favourites and play history: what counts as a play, and a file that survives damage.
#include "app/game_marks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/play_record.h"
#include "support/test_folder.h"

namespace qvr::test {
namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// Sets only the CRC, size and file name, which is all the marks tests need to tell one image from
// another.
RomInfo game(uint32_t crc, const std::string& fileName) {
    RomInfo info;
    info.imageCrc = crc;
    info.imageSize = 1024;
    info.fileName = fileName;
    return info;
}

// A fixed starting point, so that run lengths and end times are exact seconds.
const system_clock::time_point kStart = system_clock::from_time_t(1'700'000'000);

TEST(GameMarks, ARunCountsFromFiveSecondsOn) {
    const RomInfo played = game(1, "Game.smc");
    GameMarks marks;
    // A four-second run is not counted, and it leaves no mark at all.
    EXPECT_FALSE(marks.recordRun(played, kStart, kStart + seconds(4)));  // the emulator failed
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(marks.recordRun(played, kStart, kStart + seconds(5)));
    EXPECT_TRUE(marks.recordRun(played, kStart + seconds(100), kStart + seconds(190)));
    // Two runs of 5 and 90 seconds: runs 2, the last run's end time, and 95 seconds in all.
    EXPECT_EQ(marks.history(played),
              (PlayHistory{2, system_clock::to_time_t(kStart + seconds(190)), 95}));
    EXPECT_EQ(marks.history(game(2, "Game.smc")), PlayHistory{});  // another image
}

TEST(GameMarks, UnmarkingAnUnplayedGameLeavesNoMark) {
    const RomInfo favourite = game(1, "Game.smc");
    GameMarks marks;
    // Clearing the favourite of a game that was never played removes its mark entirely.
    marks.setFavourite(favourite, true);
    EXPECT_TRUE(marks.isFavourite(game(1, "GAME.SMC")));  // file names compare without case
    marks.setFavourite(favourite, false);
    EXPECT_TRUE(marks.empty());

    ASSERT_TRUE(marks.recordRun(favourite, kStart, kStart + seconds(60)));
    marks.setFavourite(favourite, true);
    marks.setFavourite(favourite, false);
    EXPECT_EQ(marks.history(favourite).runs, 1u);  // the history stays
}

// Two favourites and one played game in the middle; the played game is zipped, so its member name
// and subfolder are part of the mark as well.
GameMarks threeMarks() {
    GameMarks marks;
    RomInfo zipped = game(2, "Zipped.zip");
    zipped.memberName = "Zipped.smc";
    zipped.subfolder = "Sub/Folder";
    marks.setFavourite(game(1, "One.smc"), true);
    marks.recordRun(zipped, kStart, kStart + seconds(3600));
    marks.setFavourite(game(3, "Three.smc"), true);
    return marks;
}

TEST(GameMarksFile, WrittenAndReadBack) {
    TestFolder folder;
    const std::string path = folder.file(kGameMarksFileName);
    EXPECT_EQ(readGameMarks(path).state, MarksFileState::missing);
    // Nothing marked and no file: none is made.
    ASSERT_TRUE(saveGameMarks(path, GameMarks()).ok());
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(saveGameMarks(path, threeMarks()).ok());
    const MarksRead read = readGameMarks(path);
    EXPECT_EQ(read.state, MarksFileState::read);
    EXPECT_EQ(read.marks.all(), threeMarks().all());
}

// A damaged file loses at most itself: the marks before the damage are kept, and a note says so.
TEST(GameMarksFile, ADamagedFileKeepsWhatCameBeforeTheDamage) {
    const std::vector<uint8_t> whole = encodeGameMarks(threeMarks());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t kept;
    };
    std::vector<uint8_t> wrongMagic = whole;
    wrongMagic[0] = 'X';
    std::vector<uint8_t> longerCount = whole;
    // Overwrites a byte the test uses as the count of marks with a value larger than the data
    // holds.
    longerCount[12] = 200;
    std::vector<uint8_t> trailing = whole;
    trailing.push_back(0);
    const Case cases[] = {
        {"empty", {}, 0},
        {"another file", wrongMagic, 0},
        {"cut in the last mark", std::vector<uint8_t>(whole.begin(), whole.end() - 3), 2},
        {"a count past the data", longerCount, 3},
        {"bytes after the last mark", trailing, 3},
    };
    for (const Case& c : cases) {
        const MarksRead read = decodeGameMarks(c.bytes);
        EXPECT_EQ(read.state, MarksFileState::damaged) << c.what;
        EXPECT_EQ(read.marks.all().size(), c.kept) << c.what;
    }

    TestFolder folder;
    const std::string path = folder.write("qvrplay.dat", longerCount);
    std::ostringstream notes;
    // loadGameMarks keeps what it read and writes one note line built by marksDamagedNote from the
    // path and the number of marks kept.
    EXPECT_EQ(loadGameMarks(path, notes).all().size(), 3u);
    EXPECT_EQ(notes.str(), marksDamagedNote(path, 3) + "\n");
}

// A launch records its run in the marks file only when the emulator played.
TEST(RecordPlay, OnlyAPlayedRunIsWritten) {
    TestFolder folder;
    AppState app;
    app.programFolder = folder.path();
    const RomInfo played = game(1, "Game.smc");
    const auto end = kStart + seconds(60);
    // A run that did not start, or a run of 2 seconds, is not recorded and creates no marks file.
    EXPECT_EQ(recordPlay(app, played, LaunchOutcome::emulatorNotStarted, kStart, end),
              PlayRecorded::notPlayed);
    EXPECT_EQ(recordPlay(app, played, LaunchOutcome::played, kStart, kStart + seconds(2)),
              PlayRecorded::notPlayed);
    EXPECT_FALSE(std::filesystem::exists(app.marksPath()));

    EXPECT_EQ(recordPlay(app, played, LaunchOutcome::played, kStart, end), PlayRecorded::recorded);
    EXPECT_EQ(readGameMarks(app.marksPath()).marks.history(played).secondsPlayed, 60u);

    // With the folder missing the file cannot be written, yet the run is still added to the marks
    // in memory, making two.
    app.programFolder = folder.file("missing/folder");  // nowhere to write
    EXPECT_EQ(recordPlay(app, played, LaunchOutcome::played, kStart, end), PlayRecorded::notSaved);
    EXPECT_EQ(app.marks.history(played).runs, 2u);
}

}  // namespace
}  // namespace qvr::test
