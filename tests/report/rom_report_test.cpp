/*
 * Exercises report formatting: panelText and panelLegendText for the information panel,
 * reportBlock for one game, romReportText for the whole library, asctimeText for its date line,
 * and writeRomReport for storing the text in the save folder. Fixtures build RomInfo records from
 * the ROM image builder with fixed checksums, size and CRC, and SmallLibrary fills every report
 * section so that text can be compared byte for byte. The game list passed to romReportText comes
 * from buildGameList under the same settings, so the country filter reaches the listed games and,
 * through the settings, the side lists and summary sums. Every line ends in CR LF.
 */
#include "report/rom_report.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "rom/rom_test_support.h"
#include "support/test_folder.h"

namespace qvr::test {
namespace {

// 16 September 1973, 01:03:52, a Sunday.
std::tm fixedTime(int dayOfMonth = 16) {
    // The tm fields are offsets, so year 73 is 1973 and month 8 is September. tm_wday stays 0
    // whatever dayOfMonth is, and asctimeText prints it as given, which is why fixedTime(5) still
    // reads Sun.
    std::tm t{};
    t.tm_year = 73;
    t.tm_mon = 8;
    t.tm_mday = dayOfMonth;
    t.tm_wday = 0;
    t.tm_hour = 1;
    t.tm_min = 3;
    t.tm_sec = 52;
    return t;
}

// Builds a 1048576-byte, 8-megabit record with CRC 0x0BADF00D. Country 1 prints as USA (NTSC) and
// 0 as Japan (NTSC), and comparing computed against stated decides whether the checksum line reads
// OK or BAD.
std::unique_ptr<RomInfo> game(const char* fileName, std::string_view title, uint8_t country,
                              uint16_t computed, uint16_t stated) {
    auto info = std::make_unique<RomInfo>();
    info->fileName = fileName;
    info->header = RomImageBuilder().rawTitle(title).country(country).cartridgeHeader();
    info->header.checksum = stated;
    info->computedChecksum = computed;
    info->imageSize = 1048576;
    info->sizeMegabits = 8;
    info->imageCrc = 0x0BADF00D;
    return info;
}

// Which country filters are on also picks the report file name that romReportPath returns.
FrontendSettings showing(bool japanese, bool nonJapanese, const std::string& saveFolder = "/s") {
    FrontendSettings settings;
    settings.showJapanese = japanese;
    settings.showNonJapanese = nonJapanese;
    settings.saveDirectory = saveFolder;
    return settings;
}

// Each panel value starts with a space and ends in CR LF, one per legend label in the same order.
// File Size shows imageSize with storedSize beside Compressed, sramSizeCode 1 reads 16 KiloBits,
// version 0 reads 1.0, and equal stated and computed checksums give OK.
TEST(InformationPanel, ShowsThirteenValuesBesideTheLegend) {
    RomInfo info = std::move(*game("mario.smc", "SUPER MARIOWORLD", 1, 0xA0DA, 0xA0DA));
    info.makerCode = {'0', '1'};
    info.header.licensee = 0x01;
    info.header.mapMode = 0x20;
    info.header.romType = 0x02;
    info.header.romSizeCode = 0x09;
    info.header.sramSizeCode = 0x01;
    info.header.version = 0;
    info.isCompressed = 1;
    info.storedSize = 345678;
    info.hasCopierHeader = 1;
    info.sizeMegabits = 4;
    info.imageSize = 524800;
    EXPECT_EQ(panelText(info),
              " SUPER MARIOWORLD\r\n"
              " Nintendo\r\n"
              " 524800 bytes\r\n"
              " Yes (345678 bytes)\r\n"
              " Yes\r\n"
              " SlowROM (200ns)\r\n"
              " LoROM (32Kb banks)\r\n"
              " ROM and Save RAM\r\n"
              " 4 MegaBits\r\n"
              " 16 KiloBits (2 KiloBytes)\r\n"
              " USA (NTSC)\r\n"
              " 1.0\r\n"
              " OK (0xA0DA)\r\n");
    EXPECT_EQ(panelLegendText(),
              "ROM Name: \r\nLicense: \r\nFile Size: \r\nCompressed: \r\nHeader: \r\n"
              "ROM Speed: \r\nBank Size: \r\nROM Type: \r\nROM Size: \r\nSRAM Size: \r\n"
              "Country: \r\nVersion: \r\nChecksum: \r\n");
}

// The block holds the panel's thirteen values under padded labels plus a CRC line, titled by
// memberName and underlined to its length (11 '=' for Fighter.smc). The title stops at the
// embedded NUL so only AB shows, version 2 reads 1.2, and licensee 0x07 reads Unknown.
TEST(ReportBlock, HasNameUnderlineAndFourteenLabelledLines) {
    RomInfo info =
        std::move(*game("games.zip", std::string_view("AB\0CDEF", 7), 0, 0x1234, 0x4321));
    info.memberName = "Fighter.smc";
    info.isCompressed = 1;
    info.storedSize = 1000;
    info.header.version = 2;
    info.header.licensee = 0x07;
    info.header.sramSizeCode = 0;
    FrontendSettings settings = showing(true, true);
    settings.nameDisplay = NameDisplay::internalName;
    EXPECT_EQ(reportBlock(info, settings),
              "Fighter.smc\r\n"
              "===========\r\n"
              "ROM Name   : AB\r\n"
              "License    : Unknown (0x07)\r\n"
              "File Size  : 1048576 bytes\r\n"
              "Compressed : Yes (1000 bytes)\r\n"
              "Header     : No\r\n"
              "ROM Speed  : SlowROM (200ns)\r\n"
              "Bank Size  : LoROM (32Kb banks)\r\n"
              "ROM Type   : ROM and Save RAM\r\n"
              "ROM Size   : 8 MegaBits\r\n"
              "SRAM Size  : None\r\n"
              "Country    : Japan (NTSC)\r\n"
              "Version    : 1.2\r\n"
              "Checksum   : BAD (0x4321 - should be - 0x1234)\r\n"
              "CRC        : 0x0BADF00D\r\n");
    // The bad checksum reads the same in the panel.
    EXPECT_NE(panelText(info).find(" BAD (0x4321 - should be - 0x1234)\r\n"), std::string::npos);

    // A raw image has no member name: its file name titles it whatever the setting.
    info.memberName.clear();
    // The 22 characters cover games.zip and its 9-character underline, each followed by CR LF.
    EXPECT_EQ(reportBlock(info, settings).substr(0, 22), "games.zip\r\n=========\r\n");
}

// A small library with every section: two listed games (one Japanese), two duplicate groups,
// a zip with several ROMs, zips with errors of each kind and a zip without ROMs.
struct SmallLibrary {
    GameLibrary library;
    std::vector<GameListItem> items;

    SmallLibrary() {
        library.games.push_back(game("alpha.smc", "ALPHA", 1, 0x1111, 0x1111));
        library.games.push_back(game("beta.smc", "BETA", 0, 0x2222, 0x3333));
        // The unique counts and megabyte sums come from these fields, not from games. With both
        // countries shown that gives 1 + 4 = 5 unique ROMs, 1.0 + 0.5 = 1.50 MB stored and 1.0 +
        // 2.0 = 3.00 MB uncompressed.
        library.uniqueJapCount = 1;
        library.uniqueNonJapCount = 4;
        library.japStoredMB = 1.0f;
        library.japUncompressedMB = 1.0f;
        library.nonJapStoredMB = 0.5f;
        library.nonJapUncompressedMB = 2.0f;
        // Each entry is a path, a group key and a Japanese flag. The report prints one numbered
        // group per key, starting at 1..>, and shows a group only when its flag fits the countries
        // shown.
        library.duplicates = {{"/r/a1.smc", 7, 0},
                              {"/r/a2.smc", 7, 0},
                              {"/r/j1.smc", 9, 1},
                              {"/r/j2.smc", 9, 1},
                              {"/r/j3.smc", 9, 1}};
        // The middle field is the ROM count printed in brackets, and the flag filters these
        // entries by country as well.
        library.zipsWithMultipleRoms = {{"/r/multi.zip", 3, 0}, {"/r/jmulti.zip", 2, 1}};
        // Each code maps to the line shown in kErrorsAndEmptyZips. The -1 entry gets no line
        // there, yet the summary counts all five.
        library.zipsWithErrors = {{"/r/bad.zip", 200, 0},
                                  {"/r/crc.zip", -105, 0},
                                  {"/r/int.zip", -104, 0},
                                  {"/r/old.zip", -103, 0},
                                  {"/r/odd.zip", -1, 0}};
        library.zipsWithoutRoms = {{"/r/empty.zip", 0, 0}};
    }
    std::vector<GameListItem> listed(const FrontendSettings& settings) {
        return buildGameList(library, settings);
    }
};

// Expected reportBlock text for a record made by game() with builder defaults, followed by the
// blank line that separates blocks; only the name, title, country and checksum vary.
std::string blockOf(const char* name, const char* title, const char* country,
                    const char* checksum) {
    return std::string(name) + "\r\n" + std::string(strlen(name), '=') + "\r\n" +
           "ROM Name   : " + title + "\r\n" + "License    : Nintendo\r\n" +
           "File Size  : 1048576 bytes\r\n" + "Compressed : No\r\n" + "Header     : No\r\n" +
           "ROM Speed  : SlowROM (200ns)\r\n" + "Bank Size  : LoROM (32Kb banks)\r\n" +
           "ROM Type   : ROM and Save RAM\r\n" + "ROM Size   : 8 MegaBits\r\n" +
           "SRAM Size  : 64 KiloBits (8 KiloBytes)\r\n" + "Country    : " + country + "\r\n" +
           "Version    : 1.0\r\n" + "Checksum   : " + checksum + "\r\n" +
           "CRC        : 0x0BADF00D\r\n\r\n";
}

// These two sections read the same in the both-country and the non-Japanese expectations, so both
// tests share them.
const std::string kErrorsAndEmptyZips =
    "Zips with errors\r\n================\r\n\r\n"
    "/r/bad.zip\r\n\t- file is invalid (corrupted)\r\n\r\n"
    "/r/crc.zip\r\n\t- failed CRC check\r\n\r\n"
    "/r/int.zip\r\n\t- internal error whilst processing file\r\n\r\n"
    "/r/old.zip\r\n\t- appears to be an earlier zip file format\r\n\r\n"
    "\r\n"
    "Zips containing no roms\r\n=======================\r\n\r\n"
    "/r/empty.zip\r\n\r\n";

// Sections come in a fixed order: header with date, game blocks, duplicates, multi-ROM zips,
// errors, empty zips, summary. The header underline matches the 41-character title line. The
// summary counts 2 listed ROMs, 1 good and 1 bad checksum, and 5 duplicates in 2 sets.
TEST(RomReport, ListsEveryGameAndSectionForBothCountries) {
    SmallLibrary small;
    const FrontendSettings settings = showing(true, true);
    const std::string expected =
        "QVR ROM Report - Sun Sep 16 01:03:52 1973\r\n"
        "=========================================\r\n\r\n" +
        blockOf("alpha.smc", "ALPHA", "USA (NTSC)", "OK (0x1111)") +
        blockOf("beta.smc", "BETA", "Japan (NTSC)", "BAD (0x3333 - should be - 0x2222)") +
        "Duplicate roms\r\n==============\r\n\r\n"
        "1..> /r/a1.smc\r\n2..> /r/a2.smc\r\n\r\n"
        "1..> /r/j1.smc\r\n2..> /r/j2.smc\r\n3..> /r/j3.smc\r\n\r\n"
        "Zips with multiple roms\r\n=======================\r\n\r\n"
        "/r/multi.zip (3)\r\n\r\n/r/jmulti.zip (2)\r\n\r\n" +
        kErrorsAndEmptyZips +
        "Summary\r\n=======\r\n\r\n"
        "Library size............: 1.50 MB (Uncompressed - 3.00 MB)\r\n"
        "Number of roms..........: 2\r\n"
        "Number of unique roms...: 5\r\n\r\n"
        "Good checksums..........: 1\r\n"
        "Bad checksums...........: 1\r\n"
        "Duplicate roms..........: 5 (2 sets)\r\n"
        "Zips with multiple roms.: 2\r\n"
        "Zip file errors.........: 5\r\n"
        "Zips with no roms.......: 1\r\n";
    EXPECT_EQ(romReportText(small.listed(settings), small.library, settings, fixedTime()),
              expected);
}

// With Japanese hidden, beta.smc, the key-9 group and jmulti.zip drop out. A notice follows the
// header and another follows the Summary heading, and the sums use only the non-Japanese fields:
// 0.50 MB stored, 2.00 MB uncompressed, 4 unique. Day 5 is padded to two places with a space.
TEST(RomReport, ShowingOneCountryFiltersGamesDuplicatesAndSums) {
    SmallLibrary small;
    const FrontendSettings settings = showing(false, true);
    const std::string expected =
        "QVR ROM Report - Sun Sep  5 01:03:52 1973\r\n"
        "=========================================\r\n\r\n"
        "*Showing Non-Jap roms only*\r\n\r\n" +
        blockOf("alpha.smc", "ALPHA", "USA (NTSC)", "OK (0x1111)") +
        "Duplicate roms\r\n==============\r\n\r\n"
        "1..> /r/a1.smc\r\n2..> /r/a2.smc\r\n\r\n"
        "Zips with multiple roms\r\n=======================\r\n\r\n"
        "/r/multi.zip (3)\r\n\r\n" +
        kErrorsAndEmptyZips +
        "Summary\r\n=======\r\n\r\n"
        "*For Non-Jap roms only*\r\n\r\n"
        "Library size............: 0.50 MB (Uncompressed - 2.00 MB)\r\n"
        "Number of roms..........: 1\r\n"
        "Number of unique roms...: 4\r\n\r\n"
        "Good checksums..........: 1\r\n"
        "Bad checksums...........: 0\r\n"
        "Duplicate roms..........: 2 (1 sets)\r\n"
        "Zips with multiple roms.: 1\r\n"
        "Zip file errors.........: 5\r\n"
        "Zips with no roms.......: 1\r\n";
    EXPECT_EQ(romReportText(small.listed(settings), small.library, settings, fixedTime(5)),
              expected);
    // The non-Japanese filter names the file non_jap_report.txt inside the save folder.
    EXPECT_EQ(romReportPath(settings), "/s/non_jap_report.txt");
}

TEST(RomReport, JapaneseOnlyKeepsHeadingsOfEmptiedSections) {
    SmallLibrary small;
    // Only key-7, non-Japanese duplicates remain, so the Japanese view lists none, yet the
    // Duplicate roms heading stays and runs straight into the next section.
    small.library.duplicates = {{"/r/a1.smc", 7, 0}, {"/r/a2.smc", 7, 0}};
    small.library.uniqueJapCount = 0;
    const FrontendSettings settings = showing(true, false);
    const std::string text =
        romReportText(small.listed(settings), small.library, settings, fixedTime());
    EXPECT_NE(text.find("\r\n\r\n*Showing Jap roms only*\r\n\r\nbeta.smc\r\n"), std::string::npos);
    EXPECT_NE(text.find("Duplicate roms\r\n==============\r\n\r\nZips with multiple roms\r\n"
                        "=======================\r\n\r\n/r/jmulti.zip (2)\r\n\r\nZips with"),
              std::string::npos);
    EXPECT_NE(text.find("*For Jap roms only*\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("Number of unique roms...: 1\r\n"), std::string::npos);  // 0 reads as 1
    EXPECT_NE(text.find("Duplicate roms..........: 0 (0 sets)\r\n"), std::string::npos);
    EXPECT_EQ(romReportPath(settings), "/s/jap_report.txt");
    EXPECT_EQ(romReportPath(showing(false, false)), "/s/report.txt");
}

// With all four side lists empty their headings go too, unlike the filtered case above, so the
// last game block runs straight into Summary.
TEST(RomReport, LeavesOutEmptySideLists) {
    SmallLibrary small;
    small.library.duplicates.clear();
    small.library.zipsWithMultipleRoms.clear();
    small.library.zipsWithErrors.clear();
    small.library.zipsWithoutRoms.clear();
    const FrontendSettings settings = showing(true, true);
    const std::string text =
        romReportText(small.listed(settings), small.library, settings, fixedTime());
    EXPECT_NE(text.find("CRC        : 0x0BADF00D\r\n\r\nSummary\r\n"), std::string::npos);
    EXPECT_NE(text.find("Zip file errors.........: 0\r\n"), std::string::npos);
}

// The day of the month is padded to width two and the weekday comes from tm_wday, while year
// offset 124 prints as 2024.
TEST(RomReport, TimeIsInTheAsctimeForm) {
    EXPECT_EQ(asctimeText(fixedTime()), "Sun Sep 16 01:03:52 1973");
    std::tm t = fixedTime(1);
    t.tm_wday = 6;
    t.tm_mon = 11;
    t.tm_year = 124;
    t.tm_hour = 23;
    EXPECT_EQ(asctimeText(t), "Sat Dec  1 23:03:52 2024");
}

// A read-only report already in place is replaced rather than refused. The written bytes equal
// romReportText with no byte-order mark, and the loop checks that every LF has a CR before it.
TEST(WriteRomReport, WritesTheTextAndSaysWhere) {
    TestFolder folder;
    SmallLibrary small;
    const FrontendSettings settings = showing(true, true, folder.path());
    const auto items = small.listed(settings);
    folder.write("report.txt", std::string("an older report, read-only"));
    platform::setReadOnly(folder.file("report.txt"));
    const RomReportResult report = writeRomReport(items, small.library, settings, fixedTime());
    const std::string& path = report.path;

    EXPECT_EQ(report.outcome, RomReportOutcome::written);
    EXPECT_EQ(path, folder.file("report.txt"));
    const auto bytes = folder.read("report.txt");
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written, romReportText(items, small.library, settings, fixedTime()));
    EXPECT_EQ(written.substr(0, 3), "QVR");  // no byte-order mark
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(written[i] != '\n' || (i > 0 && written[i - 1] == '\r')) << i;
    // The second line of the message holds the full path in quotes.
    EXPECT_EQ(report.message, "Report successfully created\n\"" + path + "\"");
    EXPECT_EQ(report.caption, "Create Report");
}

// Nothing is written when the report cannot go where it belongs: not into whatever folder the
// process is in when no save folder is set (a settings file cut short), and not half a report
// over the old one on a full disk. The message names the cause on its second line.
TEST(WriteRomReport, SaysWhyWhenTheFileCannotBeCreatedAndWritesNothing) {
    TestFolder folder;
    const std::string old = "the old report";
    folder.write("save/report.txt", old);
    const std::string current = platform::currentFolder();
    // Running inside the test folder makes any write to a relative report path land at
    // folder/report.txt, which the check after the loop would catch.
    ASSERT_TRUE(platform::setCurrentFolder(folder.path()));
    // diskRoom caps the bytes allowed per written file; both 0 and 1000 are too few for this
    // report, so the write fails.
    struct Case {
        std::string saveFolder;
        std::optional<uint64_t> diskRoom;
        std::string message;
    } cases[] = {
        {"", {}, "No save folder is set."},
        {folder.file("missing"),
         {},
         "The save folder \"" + folder.file("missing") + "\" does not exist."},
        {folder.file("save"), 0, "No space left on device"},
        {folder.file("save"), 1000, "No space left on device"},
    };
    for (const Case& c : cases) {
        SmallLibrary small;
        const FrontendSettings settings = showing(true, true, c.saveFolder);
        platform::AtomicWriteFaults faults;
        faults.bytesPerFile = c.diskRoom;
        platform::setAtomicWriteFaultsForTesting(faults);
        const RomReportResult report =
            writeRomReport(small.listed(settings), small.library, settings);
        // Faults are cleared right after each write so that the next case, and later tests, write
        // normally.
        platform::setAtomicWriteFaultsForTesting({});
        EXPECT_EQ(report.outcome, RomReportOutcome::notCreated);
        EXPECT_EQ(report.path, "");
        EXPECT_EQ(report.message, "Failed to create report file!\n" + c.message);
        EXPECT_EQ(report.caption, "Create Report");
    }
    // Restores the process's folder before the checks below, which use paths inside the test
    // folder.
    platform::setCurrentFolder(current);
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("report.txt")));
    const auto kept = folder.read("save/report.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
    // Only the old report stays in the save folder, so a failed write leaves no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("save")), {}), 1);
}

// A name may hold any byte but '/' and NUL: line breaks and escapes in it must not forge
// report lines or reach a terminal. The record keeps its name.
TEST(RomReport, ControlCharactersInNamesAreShownAsQuestionMarks) {
    // CR, LF, TAB, ESC and DEL each become one '?', and the two bytes after c1 become a single
    // '?'. The underline follows the length of the shown name, 10 '=' for c1?[2J.smc.
    GameLibrary library;
    library.games.push_back(game("evil\r\nROM Name   : forged.smc", "TAB\tESC\x1b", 1, 1, 1));
    library.games.push_back(game("c1\xc2\x9b[2J.smc", "FINE", 1, 1, 1));
    library.uniqueNonJapCount = 2;
    library.duplicates = {{"/r/dup\n1..> /etc/passwd", 5, 0}, {"/r/dup2", 5, 0}};
    // The embedded CR, LF and TAB become three '?', so the real line for code 200 still starts on
    // its own line after them.
    library.zipsWithErrors = {{"/r/err\r\n\t- failed CRC check", 200, 0}};
    library.zipsWithoutRoms = {{"/r/\x7f.zip", 0, 0}};
    library.zipsWithMultipleRoms = {{"/r/multi\n.zip", 2, 0}};
    const FrontendSettings settings = showing(true, true);
    const std::string text =
        romReportText(buildGameList(library, settings), library, settings, fixedTime());
    for (const char* shown : {"c1?[2J.smc\r\n==========\r\n", "evil??ROM Name   : forged.smc\r\n",
                              "ROM Name   : TAB?ESC?\r\n", "1..> /r/dup?1..> /etc/passwd\r\n",
                              "/r/err??"
                              "?- failed CRC check\r\n\t- file is invalid",
                              "/r/?.zip\r\n", "/r/multi?.zip (2)\r\n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    EXPECT_EQ(text.find("\nROM Name   : forged"), std::string::npos);
    EXPECT_EQ(text.find("\x1b"), std::string::npos);
    // The panel applies the same replacement to the title.
    EXPECT_EQ(panelText(*library.games[0]).substr(0, 11), " TAB?ESC?\r\n");
    EXPECT_EQ(library.games[0]->fileName, "evil\r\nROM Name   : forged.smc");
}

// Counts from a forged database are refused when it is loaded; the report still adds them
// without overflow, whatever the library holds.
TEST(RomReport, UniqueCountsAreAddedWithoutOverflow) {
    // Twice INT32_MAX is 4294967294, past the int range, so the sum has to be formed in a wider
    // type to print this.
    SmallLibrary small;
    small.library.uniqueJapCount = INT32_MAX;
    small.library.uniqueNonJapCount = INT32_MAX;
    const FrontendSettings settings = showing(true, true);
    const std::string text =
        romReportText(small.listed(settings), small.library, settings, fixedTime());
    EXPECT_NE(text.find("Number of unique roms...: 4294967294\r\n"), std::string::npos);
}

// An empty game list stops writeRomReport before anything is created, so the folder stays empty
// and the result carries no path.
TEST(WriteRomReport, AsksForAGameListFirst) {
    TestFolder folder;
    GameLibrary library;
    const RomReportResult report = writeRomReport({}, library, showing(true, true, folder.path()));
    EXPECT_EQ(report.outcome, RomReportOutcome::noGames);
    EXPECT_EQ(report.path, "");
    EXPECT_EQ(report.message, "Um, it would help if ya had a game list. ;)");
    EXPECT_EQ(report.caption, "No game list!");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace qvr::test
