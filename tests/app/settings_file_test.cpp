/*
 * Tests the settings record: its encoding and byte layout, first-run defaults, and round trips
 * through writeSettings and loadSettings. It also covers read-only, differently cased and
 * unwritable files, a full disk, writers killed mid-write, short files and oversized text lengths.
 * The layout is a 12-byte header, eight texts each with a four-byte length, 54 colour bytes and 79
 * option bytes, which sum to the 177-byte empty record. Full-disk faults are injected through the
 * atomic file layer, and removeWriteLeftovers clears what killed writes leave behind.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/write_leftovers.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"
#include "support/file_age.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

// Non-default values across the record. Colour byte 0 of 0x11 and volume 75 are what later tests
// look for to tell that a field was read.
SettingsFileContents sampleContents() {
    SettingsFileContents c;
    applyFirstRunDefaults("/home/user/qvr", c);
    c.settings.extraSwitches = "-v 4";
    c.settings.emulatorExe = "/opt/zsnes/ZSNESW.EXE";
    c.settings.slideshowDelay = 7;
    c.colourScheme.bytes[0] = 0x11;
    c.colourScheme.bytes[53] = 0x99;
    c.defaultOptions.volume = 75;
    c.defaultOptions.showAllExtensions = 1;
    return c;
}

// With every text empty, each of the eight takes only its four-byte length: 12 + 8*4 + 54 + 79 =
// 177.
TEST(SettingsFile, EmptyRecordIs177Bytes) {
    EXPECT_EQ(encodeSettings(SettingsFileContents{}).size(), 177u);
}

TEST(SettingsFile, FirstRunDefaults) {
    SettingsFileContents c;
    applyFirstRunDefaults("/home/user/qvr", c);
    const FrontendSettings& s = c.settings;
    EXPECT_EQ(s.romPath, "/home/user/qvr/GAMES");
    EXPECT_EQ(s.snapshotPath, "/home/user/qvr/SNAP");
    EXPECT_EQ(s.saveDirectory, "/home/user/qvr/SAVE");
    EXPECT_EQ(s.skinsDirectory, "/home/user/qvr/SKINS");
    EXPECT_EQ(s.skinFile, "DEFAULT.ZIP");
    EXPECT_EQ(s.skinName, "Default");
    EXPECT_EQ(s.snapImageType, SnapImageType::png);
    EXPECT_EQ(s.slideshowDelay, 4);
    EXPECT_EQ(s.controlPanelShown, 1);
    EXPECT_EQ(s.flipState, 1);
    EXPECT_EQ(s.nameDisplay, NameDisplay::zipName);
    EXPECT_EQ(s.showJapanese, 1);
    EXPECT_EQ(s.showNonJapanese, 1);
    EXPECT_EQ(s.selectedIndex, 0);
    EXPECT_EQ(s.scanAppendPrompt, 0);
    EXPECT_TRUE(s.extraSwitches.empty());
    EXPECT_TRUE(s.emulatorExe.empty());
    EXPECT_EQ(c.colourScheme, ColourScheme{});
    EXPECT_TRUE(sameOptions(c.defaultOptions, GameOptions{}));
}

TEST(SettingsFile, ByteLayout) {
    SettingsFileContents c;
    // 0x01020304 is chosen so the bytes 4, 3, 2, 1 show both the little-endian order and the
    // four-byte width of the index.
    c.settings.selectedIndex = 0x01020304;
    c.settings.snapImageType = SnapImageType::jpg;
    c.settings.controlPanelShown = 0;
    c.settings.flipState = 2;
    c.settings.slideshowDelay = 30;
    c.settings.nameDisplay = NameDisplay::internalName;
    c.settings.scanAppendPrompt = 1;
    c.settings.showJapanese = 1;
    c.settings.showNonJapanese = 0;
    c.settings.romPath = "ab";
    c.settings.skinName = "xyz";
    c.colourScheme.bytes[0] = 0xC0;
    c.defaultOptions.disableColour0Mod = 1;
    c.defaultOptions.showAllExtensions = 0xEE;
    auto b = encodeSettings(c);
    // The 177 bytes plus each text's own characters: 2 for "ab" and 3 for "xyz".
    ASSERT_EQ(b.size(), 177u + 2 + 3);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12),
              (std::vector<uint8_t>{4, 3, 2, 1, 3, 0, 2, 30, 1, 1, 1, 0}));
    // romPath first, then six empty texts, then skinName.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12, b.begin() + 18),
              (std::vector<uint8_t>{2, 0, 0, 0, 'a', 'b'}));
    // romPath ends at 18 (12 + 4 + 2), and six empty texts take four bytes each, so skinName's
    // length starts at 42.
    ptrdiff_t skin = 18 + 6 * 4;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + skin, b.begin() + skin + 7),
              (std::vector<uint8_t>{3, 0, 0, 0, 'x', 'y', 'z'}));
    // With all texts empty the colours start at 44. Here the text characters add 2 + 3 = 5, so
    // they start at 49.
    EXPECT_EQ(b[44 + 5], 0xC0);       // colour scheme at 44 + N1..N8
    // 44 + 54 colour bytes = 98. The first option byte holds disableColour0Mod.
    EXPECT_EQ(b[98 + 5], 1);          // defaultOptions at 98 + N1..N8
    // 78 bytes after the first option byte is index 181, the last of the 182 bytes.
    EXPECT_EQ(b[98 + 5 + 78], 0xEE);  // its last byte ends the file
}

TEST(SettingsFile, NegativeSelectionIsWrittenAsZero) {
    test::TestFolder dir;
    SettingsFileContents c = sampleContents();
    // A selection of -1 is written as zero and also resets selectedIndex in c itself, as the next
    // check shows.
    ASSERT_TRUE(writeSettings(dir.file("qvr.cfg"), c, -1).ok());
    EXPECT_EQ(c.settings.selectedIndex, 0);
    auto b = dir.read("qvr.cfg");
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(SettingsFile, RoundTripKeepsEverythingIncludingA50CharacterSkinName) {
    test::TestFolder dir;
    SettingsFileContents c = sampleContents();
    c.settings.skinName = std::string(50, 'S');
    c.settings.flipState = 2;
    c.settings.controlPanelShown = 0;
    ASSERT_TRUE(writeSettings(dir.file("qvr.cfg"), c, 42).ok());
    auto b = dir.read("qvr.cfg");
    // Byte 5 holds controlPanelShown and byte 6 holds flipState, matching the values set above.
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[6], 2);
    SettingsFileContents back;
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), back));
    EXPECT_EQ(back.settings, c.settings);
    EXPECT_EQ(back.settings.selectedIndex, 42);
    EXPECT_EQ(back.colourScheme, c.colourScheme);
    EXPECT_TRUE(sameOptions(back.defaultOptions, c.defaultOptions));
}

TEST(SettingsFile, ReadOnlyFileIsReplaced) {
    test::TestFolder dir;
    dir.write("qvr.cfg", "old");
    // The write must succeed over a read-only file and leave exactly the new encoding.
    ASSERT_TRUE(platform::setReadOnly(dir.file("qvr.cfg")));
    SettingsFileContents c = sampleContents();
    EXPECT_TRUE(writeSettings(dir.file("qvr.cfg"), c, 0).ok());
    EXPECT_EQ(dir.read("qvr.cfg"), encodeSettings(c));
}

// QVR.CFG is the settings file as much as qvr.cfg: it is loaded, and replaced, not joined by a
// second file beside it.
TEST(SettingsFile, NameIsFoundWithoutRegardToCaseAndThatFileReplaced) {
    test::TestFolder dir;
    SettingsFileContents old = sampleContents();
    dir.write("QVR.CFG", encodeSettings(old));
    SettingsFileContents loaded;
    // Asked for qvr.cfg, the loader finds the upper-case QVR.CFG.
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), loaded));
    EXPECT_EQ(loaded.settings, old.settings);

    loaded.settings.romPath = "/new/roms";
    ASSERT_TRUE(writeSettings(dir.file("qvr.cfg"), loaded, 0).ok());
    EXPECT_EQ(dir.read("QVR.CFG"), encodeSettings(loaded));
    // The write replaced QVR.CFG under its existing name, and no lower-case file appears beside
    // it.
    EXPECT_FALSE(platform::fileExists(dir.file("qvr.cfg")));
}

TEST(SettingsFile, UnwritableFileGivesTheMessageAndKeepsTheRecord) {
    test::TestFolder dir;
    // A folder in the file's place cannot be replaced, whoever runs the test.
    dir.write("qvr.cfg/blocker", "x");
    SettingsFileContents c = sampleContents();
    const FrontendSettings before = c.settings;
    const platform::WriteResult result = writeSettings(dir.file("qvr.cfg"), c, 0);
    EXPECT_FALSE(result.ok());
    // The message is the fixed text, then the system's reason on a second line. The settings in c
    // stay as they were before the call.
    EXPECT_EQ(settingsNotWrittenMessage(result),
              "Error - Could not write FE Cfg file!\nIs a directory");
    EXPECT_EQ(c.settings, before);
}

// Every level of a full disk, injected: the old file stays whole and the message names the cause.
TEST(SettingsFile, FullDiskKeepsTheOldFileAndNamesTheCause) {
    test::TestFolder dir;
    const auto old = encodeSettings(sampleContents());
    dir.write("qvr.cfg", old);
    SettingsFileContents changed = sampleContents();
    changed.settings.romPath = "/somewhere/else";
    // Room for no bytes, for the 12-byte header only, and for all but one byte, so each write
    // fails before the record is complete.
    for (uint64_t room : {size_t(0), size_t(12), encodeSettings(changed).size() - 1}) {
        SettingsFileContents c = changed;
        platform::AtomicWriteFaults full;
        full.bytesPerFile = room;
        platform::setAtomicWriteFaultsForTesting(full);
        const platform::WriteResult result = writeSettings(dir.file("qvr.cfg"), c, 0);
        // Faults are cleared right after the write, before any check, so they never stay set for
        // the next round or test.
        platform::setAtomicWriteFaultsForTesting({});
        EXPECT_FALSE(result.ok()) << room;
        EXPECT_EQ(settingsNotWrittenMessage(result),
                  "Error - Could not write FE Cfg file!\nNo space left on device")
            << room;
        EXPECT_EQ(dir.read("qvr.cfg"), old) << room;
        // Only qvr.cfg remains, so a failed write leaves no other file in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << room;
    }
}

// A writer killed at any moment (SIGKILL, no clean-up of its own) leaves qvr.cfg as the old or
// the new file; what the kills leave behind is cleared as stale at the next start.
TEST(SettingsFile, AKilledWriteLeavesTheOldOrTheNewFile) {
    test::TestFolder dir;
    SettingsFileContents first = sampleContents(), second = sampleContents();
    // A 260-character path makes the two records differ in length as well as in content.
    second.settings.romPath = std::string(260, 'R');
    second.settings.skinName = "Other";
    const auto firstBytes = encodeSettings(first), secondBytes = encodeSettings(second);
    dir.write("qvr.cfg", firstBytes);
    constexpr int kKills = 60;
    int sawFirst = 0, sawSecond = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child writes the two records alternately until it is killed. It never leaves
            // this loop, so it never reaches the checks below.
            for (int i = 0;; ++i) writeSettings(dir.file("qvr.cfg"), i % 2 ? first : second, 0);
        }
        // Sleeps 500 µs plus 1709*kill % 60000 µs: 500 µs at kill 0, 2209 µs at kill 1. This
        // spreads the kills over about 0.5 to 60.5 ms of writing.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 1709 * kill % 60000));
        ::kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const auto now = dir.read("qvr.cfg");
        // Whenever the kill lands, the file equals one of the two encodings in full.
        ASSERT_TRUE(now == firstBytes || now == secondBytes) << "kill " << kill;
        (now == firstBytes ? sawFirst : sawSecond) += 1;
    }
    std::printf("[ figures  ] %d kill points: first contents %d, second %d\n", kKills, sawFirst,
                sawSecond);
    // What the kills left, once it is stale, goes at the next start.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename() != "qvr.cfg") {
            ASSERT_TRUE(test::makeOld(entry.path().string()));
        }
    AppState app;
    app.programFolder = dir.path();
    removeWriteLeftovers(app);
    // After the cleanup only qvr.cfg is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SettingsFile, MissingFileIsNotLoaded) {
    test::TestFolder dir;
    SettingsFileContents c;
    EXPECT_FALSE(loadSettings(dir.file("qvr.cfg"), c));
}

// A file that ends early keeps what it holds and leaves every later field zero.
TEST(SettingsFile, ShortFilesLeaveLaterFieldsZero) {
    const auto full = encodeSettings(sampleContents());
    struct Case {
        size_t length;
        bool hasRomPath, hasSkinName, hasColours;
    };
    // Each length cuts the record at a set point. 7 keeps byte 6, flipState; 12 ends the header;
    // 14 breaks romPath's four-byte length. size - 79 - 54 stops before the colours, size - 79
    // stops before the options, and size - 1 drops only the last option byte, showAllExtensions.
    const Case cases[] = {
        {0, false, false, false},
        {7, false, false, false},
        {12, false, false, false},
        {14, false, false, false},
        {full.size() - 79 - 54, true, true, false},
        {full.size() - 79, true, true, true},
        {full.size() - 1, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        test::TestFolder dir;
        dir.write("qvr.cfg", std::vector<uint8_t>(full.begin(),
                                                  full.begin() + static_cast<ptrdiff_t>(k.length)));
        SettingsFileContents c;
        ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), c));
        EXPECT_EQ(!c.settings.romPath.empty(), k.hasRomPath);
        EXPECT_EQ(!c.settings.skinName.empty(), k.hasSkinName);
        EXPECT_EQ(c.colourScheme.bytes[0] == 0x11, k.hasColours);
        EXPECT_EQ(c.defaultOptions.showAllExtensions, 0);
        // sampleContents keeps the first-run flipState of 1, so it reads back whenever byte 6 is
        // present.
        EXPECT_EQ(c.settings.flipState, k.length >= 7 ? 1 : 0);
    }
}

// A text longer than its field already in the file (a path of 300 characters, a skin name of 80)
// is kept whole and written back whole, byte for byte; only a text longer than any path is cut,
// and the rest of the file is still read in its place.
TEST(SettingsFile, OversizedTextLengths) {
    SettingsFileContents c = sampleContents();
    std::vector<uint8_t> b;
    ByteWriter out(b);
    auto enc = encodeSettings(c);
    // The 12-byte header is copied from a normal encoding, and the texts after it are written by
    // hand.
    out.bytes(enc.data(), 12);
    out.u32(300);
    out.text(std::string(300, 'r'));
    // The second text, extraSwitches, claims 5000 bytes. It reads back cut to 4096, and the fields
    // after it are still found.
    out.u32(5000);
    out.text(std::string(5000, 'x'));
    for (int i = 0; i < 5; ++i) out.u32(0);
    out.u32(80);
    out.text(std::string(80, 'k'));
    out.bytes(c.colourScheme.bytes.data(), 54);
    // Colours and options follow the texts in their usual order, so they only read back right if
    // the long texts were read past correctly.
    out.bytes(optionBytes(c.defaultOptions), 79);
    test::TestFolder dir;
    dir.write("qvr.cfg", b);
    SettingsFileContents back;
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), back));
    EXPECT_EQ(back.settings.romPath, std::string(300, 'r'));
    EXPECT_EQ(back.settings.extraSwitches, std::string(4096, 'x'));
    EXPECT_EQ(back.settings.skinName, std::string(80, 'k'));
    EXPECT_EQ(back.colourScheme, c.colourScheme);
    EXPECT_EQ(back.defaultOptions.volume, 75);

    // Cleared so the rewrite checks only that the 300- and 80-character texts survive a write.
    back.settings.extraSwitches.clear();
    ASSERT_TRUE(writeSettings(dir.file("qvr.cfg"), back, 0).ok());
    SettingsFileContents again;
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), again));
    EXPECT_EQ(again.settings.romPath, std::string(300, 'r'));
    EXPECT_EQ(again.settings.skinName, std::string(80, 'k'));

    // A length that runs past the end of the file.
    std::vector<uint8_t> lying(enc.begin(), enc.begin() + 12);
    // A length of 0xFFFFFFF0 runs past the 40 bytes that follow it. The load still succeeds, with
    // romPath and the later texts empty and the header's flipState of 1 kept.
    ByteWriter(lying).u32(0xFFFFFFF0u);
    lying.insert(lying.end(), 40, 'z');
    dir.write("qvr.cfg", lying);
    ASSERT_TRUE(loadSettings(dir.file("qvr.cfg"), back));
    EXPECT_TRUE(back.settings.romPath.empty());
    EXPECT_TRUE(back.settings.saveDirectory.empty());
    EXPECT_EQ(back.settings.flipState, 1);
}

}  // namespace
}  // namespace qvr
