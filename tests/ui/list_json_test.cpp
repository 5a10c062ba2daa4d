// qvrtool list --json, read back by Qt's JSON reader as a script would read it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <chrono>

#include "app/game_marks.h"
#include "ui_test_support.h"

namespace qvr::test {
namespace {

// Runs the tool at QVRTOOL_PATH as list --json on the given home folder, with any extra options
// after those, and waits up to 60 seconds. A non-zero exit prints the tool's standard error with
// the failure. If standard output does not parse, the returned document is null, so a caller's
// array() is empty and its size check fails.
QJsonDocument listJson(const TestFolder& home, const QStringList& options) {
    QProcess tool;
    tool.start(
        QStringLiteral(QVRTOOL_PATH),
        QStringList{"list", "--json", "--home", QString::fromStdString(home.path())} + options);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(tool.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document;
}

TEST(ListJson, EveryListedGameWithItsFactsAndHistory) {
    TestFolder home;
    GameLibrary library;
    library.games.push_back(makeGame("Zipped.zip", 1, "Zipped.smc"));
    library.games.back()->subfolder = "Sub";
    library.games.back()->imageCrc = 0xDEADBEEF;
    library.games.back()->isCompressed = 1;
    library.games.push_back(makeGame("Caf\xC3\xA9 \"Quote\"\x01.smc", 0));  // Japanese
    library.games.push_back(makeGame("Bad\xFF.smc", 1));
    library.games.back()->computedChecksum = 1;  // the header says 0
    GameMarks marks;
    // A fixed end time keeps last_played the same on every run, and a run that starts 90 seconds
    // earlier gives seconds_played 90.
    const auto end = std::chrono::system_clock::from_time_t(1'700'000'000);
    ASSERT_TRUE(marks.recordRun(*library.games[0], end - std::chrono::seconds(90), end));
    marks.setFavourite(*library.games[1], true);
    // The marks, the library and the settings are each written to their own file in home, so the
    // tool reads everything from the folder, as a script's call would.
    ASSERT_TRUE(saveGameMarks(home.file(kGameMarksFileName), marks).ok());
    writeLibraryFile(home.path(), std::move(library));
    writeSettingsFile(home.path(), configuredSettings(home.path()));

    const QJsonArray games = listJson(home, {}).array();
    ASSERT_EQ(games.size(), 3);
    // In the list's order: the name as listed (the file name by default).
    EXPECT_EQ(games[0]["name"].toString(), QString::fromUtf8("Bad\xEF\xBF\xBD.smc"));
    // The checksum reads "bad" because the computed value of 1 differs from the header's 0.
    EXPECT_EQ(games[0]["checksum"].toString(), "bad");
    const QJsonObject cafe = games[1].toObject();
    EXPECT_EQ(cafe["file"].toString(), QString::fromUtf8("Caf\xC3\xA9 \"Quote\"\x01.smc"));
    EXPECT_TRUE(cafe["favourite"].toBool());
    EXPECT_EQ(cafe["runs"].toInt(), 0);
    EXPECT_TRUE(cafe["last_played"].isNull());
    EXPECT_EQ(cafe["internal_name"].toString(),
              QString::fromUtf8("GAME CAF\xC3\xA9 \"QUOTE\"\x01"));
    const QJsonObject zipped = games[2].toObject();
    EXPECT_EQ(zipped["file"].toString(), "Zipped.zip");
    EXPECT_EQ(zipped["subfolder"].toString(), "Sub");
    // The stored CRC comes back as eight upper-case hexadecimal digits.
    EXPECT_EQ(zipped["crc32"].toString(), "DEADBEEF");
    EXPECT_EQ(zipped["image_size"].toInt(), 1048576);
    EXPECT_TRUE(zipped["compressed"].toBool());
    EXPECT_FALSE(zipped["favourite"].toBool());
    EXPECT_EQ(zipped["runs"].toInt(), 1);
    EXPECT_EQ(zipped["seconds_played"].toInt(), 90);
    EXPECT_EQ(zipped["last_played"].toString(), "2023-11-14T22:13:20Z");
    for (const char* key : {"region", "rom_size"})
        EXPECT_FALSE(zipped[key].toString().isEmpty()) << key;

    // --favourites keeps only the one game marked, and --recent 5 keeps only the game with a
    // recorded run, although its limit would allow more.
    const QJsonArray favourites = listJson(home, {"--favourites"}).array();
    ASSERT_EQ(favourites.size(), 1);
    EXPECT_EQ(favourites[0]["file"].toString(), cafe["file"].toString());
    const QJsonArray recent = listJson(home, {"--recent", "5"}).array();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0]["file"].toString(), "Zipped.zip");
}

}  // namespace
}  // namespace qvr::test
