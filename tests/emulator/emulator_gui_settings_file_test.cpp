/*
 * Tests that readEmulatorGuiSettings and writeEmulatorGuiSettings move single bytes between a
 * build's GUI settings file and a GameOptions record, at the offset pairs listed in the two
 * tables. Files start as patterned or filler bytes and records as distinct or untouched bytes, so
 * a byte moved to the wrong place, or a byte touched outside the tables, shows up as a mismatch.
 * The pairs in kWindowsOnlyEntries count only for EmulatorBuild::windows. Further tests cover the
 * noImageScale rule on reading, files shorter than the highest offset, read-only files and a
 * missing file.
 */
#include "emulator/emulator_gui_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "emulator/emulator_fixtures.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::TestFolder;

// Byte offset in the GUI file -> byte offset in the options record.
struct Entry {
    size_t fileOffset;
    size_t recordOffset;
};

// Pairs used by both builds. Each test builds its expected bytes by offset, so the order of the
// pairs does not matter. The offsets 3 to 7 are the only file offsets below 100, which is what
// ShortFile relies on.
const std::vector<Entry> kCommonEntries = {
    {2037, 0x27},  {2038, 0x28},  {2240, 0x29},  {2251, 0x2A},  {2255, 0x2B},  {2256, 0x2C},
    {2324, 0x2D},  {2215, 0x2E},  {2237, 0x2F},  {2242, 0x30},  {13142, 0x31}, {2328, 0x32},
    {13048, 0x33}, {2241, 0x34},  {2253, 0x35},  {1993, 0x14},  {1994, 0x12},  {13133, 0x36},
    {2331, 0x37},  {2238, 0x38},  {13182, 0x39}, {2323, 0x3A},  {2329, 0x3B},  {2330, 0x3D},
    {2327, 0x3C},  {3, 0x3E},     {4, 0x3F},     {5, 0x40},     {6, 0x41},     {7, 0x42},
    {2001, 0x43},  {12960, 0x44}, {13047, 0x45}, {13137, 0x46}, {293, 0x47}};
// For EmulatorBuild::dos these record bytes must stay kUntouched and these file bytes must keep
// kFiller.
const std::vector<Entry> kWindowsOnlyEntries = {{13143, 0x49}, {13134, 0x48}, {13080, 0x4A},
                                                {13081, 0x4B}, {13136, 0x4C}, {13141, 0x24},
                                                {13135, 0x25}};
// Larger than the highest file offset, 13182, so a file of this length never has to grow.
constexpr size_t kFullLength = 13200;
// Every file byte holds this before a write, so any position that still holds it afterwards was
// not written.
constexpr uint8_t kFiller = 0xEE;
// Every record byte holds this before a read, so the positions a read must leave alone can be
// checked.
constexpr uint8_t kUntouched = 0x99;

// Both names are lower case here; ReadOnlyFileBecomesWritableInBothDirections uses a mixed-case
// name to show that the lookup ignores case.
std::string guiFileName(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "zguicfgw.dat" : "zguicfg.dat";
}

// A file in which every byte holds a value of its own (low byte of offset + 1, 0 avoided).
std::vector<uint8_t> patternedFile(size_t length) {
    std::vector<uint8_t> bytes(length);
    // The values run from 1 to 251 and then repeat. For example, offset 2037 gives 2037 % 251 + 1
    // = 30.
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i % 251 + 1);
    return bytes;
}

GameOptions untouchedOptions() {
    GameOptions o;
    // Fills the whole record, so that bytes lying outside the tables are checked as well.
    std::fill_n(optionBytes(o), sizeof(GameOptions), kUntouched);
    return o;
}

// A record in which every byte holds a value of its own.
GameOptions distinctOptions() {
    GameOptions o;
    // For example, record byte 0x27 holds 0x67.
    for (size_t i = 0; i < sizeof(GameOptions); ++i) optionBytes(o)[i] = uint8_t(0x40 + i);
    o.noImageScale = 0;  // keep the read rule of scaleToFitScreen out of the way
    return o;
}

TEST(ReadEmulatorGuiSettings, ReadsTheEntriesOfEachBuild) {
    for (EmulatorBuild build : {EmulatorBuild::dos, EmulatorBuild::windows}) {
        TestFolder dir;
        std::vector<uint8_t> file = patternedFile(kFullLength);
        file[1993] = 0;  // noImageScale off, so scaleToFitScreen reads as stored
        dir.write(guiFileName(build), file);
        GameOptions options = untouchedOptions();
        readEmulatorGuiSettings(dir.path(), build, options);

        std::vector<uint8_t> expected(sizeof(GameOptions), kUntouched);
        // Each mapped record byte should hold the file byte at its paired offset. All other bytes
        // should still be kUntouched.
        for (const Entry& e : kCommonEntries) expected[e.recordOffset] = file[e.fileOffset];
        for (const Entry& e : kWindowsOnlyEntries)
            if (build == EmulatorBuild::windows) expected[e.recordOffset] = file[e.fileOffset];
        // Only the first 79 record bytes are compared. The highest record offset in the tables is
        // 0x4C, which is 76.
        EXPECT_EQ(std::vector<uint8_t>(optionBytes(options), optionBytes(options) + 79), expected)
            << (build == EmulatorBuild::dos ? "dos" : "windows");
    }
}

// Compares the whole file, so a write that changes its length or touches a byte outside the tables
// fails as well.
TEST(WriteEmulatorGuiSettings, WritesTheEntriesOfEachBuildAndNothingElse) {
    for (EmulatorBuild build : {EmulatorBuild::dos, EmulatorBuild::windows}) {
        TestFolder dir;
        dir.write(guiFileName(build), std::vector<uint8_t>(kFullLength, kFiller));
        const GameOptions options = distinctOptions();
        writeEmulatorGuiSettings(dir.path(), build, options);

        std::vector<uint8_t> expected(kFullLength, kFiller);
        for (const Entry& e : kCommonEntries)
            expected[e.fileOffset] = optionBytes(options)[e.recordOffset];
        for (const Entry& e : kWindowsOnlyEntries)
            if (build == EmulatorBuild::windows)
                expected[e.fileOffset] = optionBytes(options)[e.recordOffset];
        EXPECT_EQ(dir.read(guiFileName(build)), expected)
            << (build == EmulatorBuild::dos ? "dos" : "windows");
    }
}

// Both bytes are 1, yet the read leaves scaleToFitScreen at 0. Writing scaleToFitScreen back as 1
// then reproduces the original file byte for byte, so the clearing happens only on reading.
TEST(EmulatorGuiSettings, NoImageScaleClearsScaleToFitScreenOnReadingOnly) {
    TestFolder dir;
    std::vector<uint8_t> file(kFullLength, 0);
    file[1993] = 1;
    file[1994] = 1;
    dir.write("zguicfg.dat", file);
    GameOptions options;
    readEmulatorGuiSettings(dir.path(), EmulatorBuild::dos, options);
    EXPECT_EQ(options.noImageScale, 1);
    EXPECT_EQ(options.scaleToFitScreen, 0);

    options.scaleToFitScreen = 1;
    writeEmulatorGuiSettings(dir.path(), EmulatorBuild::dos, options);
    // Each mapped byte came from this all-zero file, except 1994, which holds 1 in both the record
    // and the file.
    EXPECT_EQ(dir.read("zguicfg.dat"), file);
}

TEST(EmulatorGuiSettings, ShortFile) {
    TestFolder dir;
    const std::vector<uint8_t> shortFile = patternedFile(100);
    dir.write("zguicfgw.dat", shortFile);

    GameOptions read = untouchedOptions();
    readEmulatorGuiSettings(dir.path(), EmulatorBuild::windows, read);
    GameOptions expected = untouchedOptions();
    // For example, file offset 5 lands at record byte 0x3E + 2, which is 0x40.
    for (size_t offset = 3; offset <= 7; ++offset)
        optionBytes(expected)[0x3E + offset - 3] = shortFile[offset];
    EXPECT_TRUE(sameOptions(read, expected)) << "only offsets 3 to 7 lie inside the file";

    const GameOptions written = distinctOptions();
    writeEmulatorGuiSettings(dir.path(), EmulatorBuild::windows, written);
    std::vector<uint8_t> grown = dir.read("zguicfgw.dat");
    ASSERT_EQ(grown.size(), 13183u);  // one past the highest offset
    // Bytes added past the old end that no entry writes come out as zero. The 100 old bytes are
    // kept unless an entry writes over them.
    std::vector<uint8_t> want(13183, 0);
    std::copy(shortFile.begin(), shortFile.end(), want.begin());
    for (const auto* entries : {&kCommonEntries, &kWindowsOnlyEntries})
        for (const Entry& e : *entries) want[e.fileOffset] = optionBytes(written)[e.recordOffset];
    EXPECT_EQ(grown, want);
}

// The mixed-case name is found even so. Both the read and the write clear the read-only mark. The
// check on byte 3 shows that mouseWrap is the field stored at file offset 3.
TEST(EmulatorGuiSettings, ReadOnlyFileBecomesWritableInBothDirections) {
    TestFolder dir;
    const std::string path = dir.write("ZGuiCfg.DAT", std::vector<uint8_t>(kFullLength, 1));
    platform::setReadOnly(path);
    GameOptions options;
    readEmulatorGuiSettings(dir.path(), EmulatorBuild::dos, options);
    EXPECT_EQ(options.mouseWrap, 1);
    EXPECT_FALSE(platform::isReadOnly(path));

    platform::setReadOnly(path);
    options.mouseWrap = 0;
    writeEmulatorGuiSettings(dir.path(), EmulatorBuild::dos, options);
    EXPECT_FALSE(platform::isReadOnly(path));
    EXPECT_EQ(dir.read("ZGuiCfg.DAT")[3], 0);
}

// Only the DOS build's file exists. Reading and writing for the windows build leave the record as
// it was, create no file and leave the other file alone.
TEST(EmulatorGuiSettings, MissingFileIsNeverCreated) {
    TestFolder dir;
    dir.write("zguicfg.dat", std::vector<uint8_t>(kFullLength, 1));  // the other build's file
    GameOptions options = untouchedOptions();
    readEmulatorGuiSettings(dir.path(), EmulatorBuild::windows, options);
    writeEmulatorGuiSettings(dir.path(), EmulatorBuild::windows, options);
    EXPECT_TRUE(sameOptions(options, untouchedOptions()));
    EXPECT_FALSE(platform::resolveName(dir.path(), "zguicfgw.dat"));
    EXPECT_EQ(dir.read("zguicfg.dat"), std::vector<uint8_t>(kFullLength, 1));
}

}  // namespace
}  // namespace qvr
