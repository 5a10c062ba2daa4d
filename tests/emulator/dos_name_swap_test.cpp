/*
 * Tests the renaming of a ROM's save files to a DOS short name for the length of a run.
 * dosRunFileName picks the first free alias from the names already in the save folder. swapToAlias
 * writes a journal, renames the game's save files to the alias stem and returns what it renamed.
 * restoreOwnNames puts the own names back and deletes the journal once nothing is left.
 * undoInterruptedSwap replays a leftover journal at a later start. journalText and parseJournal
 * carry the swap as NUL-separated fields and refuse damaged journals or names that leave the save
 * folder.
 */
#include "emulator/dos_name_swap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/test_folder.h"

namespace qvr {
namespace {

using test::TestFolder;

// Traces: "Super Mario World (U) [!]" drops its blanks and keeps six upper-cased characters,
// giving SUPERM~1. "game.backup" loses its inner dot, giving GAMEBA~1. The two UTF-8 bytes of é
// each become an underscore, giving POK__M~1.
TEST(DosRunFileName, ShortNamesStayAndLongOnesTakeTheFirstAliasNoSaveFileStartsWith) {
    const struct {
        const char* name;
        std::vector<std::string> saveFolder;
        const char* expected;
    } cases[] = {
        {"GAME.SMC", {}, "GAME.SMC"},
        // DOS shows it upper-cased, and its files keep their names: no alias.
        {"Hero.smc", {"Hero.srm"}, "Hero.smc"},
        {"Super Mario World (U) [!].smc", {}, "SUPERM~1.SMC"},
        // The game's own files under its own name never stand in the way.
        {"Super Mario World.smc",
         {"Super Mario World.srm", "Super Mario World.zip"},
         "SUPERM~1.SMC"},
        // Another game's files do, whatever their case and extension.
        {"Super Mario World.smc", {"SUPERM~1.ZST"}, "SUPERM~2.SMC"},
        {"Super Mario World.smc", {"superm~1.srm", "SuperM~2.Z10", "SUPERM~3"}, "SUPERM~3.SMC"},
        // Two long names that shorten alike: each run gives its own game the alias alone.
        {"Super Mario Kart.smc", {"Super Mario World.srm"}, "SUPERM~1.SMC"},
        {"Pokémon Blau.sfc", {}, "POK__M~1.SFC"},
        {"game.backup.smc", {}, "GAMEBA~1.SMC"},
    };
    // A bare "SUPERM~3" without an extension does not block alias ~3 in its row. Only names
    // starting with an alias and a dot, in any case, push to the next number.
    for (const auto& c : cases)
        EXPECT_EQ(dosRunFileName(c.name, c.saveFolder), c.expected) << c.name;
}

class DosNameSwapTest : public ::testing::Test {
protected:
    // Sorted in byte order, so upper-case names sort before lower-case ones, e.g. "SUPERM~1.ZS1"
    // before "SUPERM~1.srm".
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("save")))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // The journal lives in a "home" subfolder that each test must create first. Without it, no
    // journal can be written and swapToAlias renames nothing (see
    // WithoutAJournalNothingIsRenamed).
    std::string journal() const { return dir.file("home/qvr-dos-names.journal"); }
    std::string text(const std::string& name) const {
        const auto bytes = dir.read("save/" + name);
        return std::string(bytes.begin(), bytes.end());
    }

    TestFolder dir;
};

// Only files whose stem is exactly the game's stem are renamed, each keeping its extension and
// that extension's case.
TEST_F(DosNameSwapTest, SaveFilesCarryTheAliasForTheRunAndTheirOwnNamesAfterIt) {
    std::filesystem::create_directory(dir.file("home"));
    for (const char* name :
         {"Super Mario World.srm", "Super Mario World.zst", "Super Mario World.ZS1",
          "Super Mario World.zip", "Super Mario World.backup.txt", "Super Mario World Kart.srm"})
        dir.write(std::string("save/") + name, name);

    const DosNameSwap swap =
        swapToAlias(journal(), dir.file("save"), "Super Mario World.smc", "SUPERM~1.SMC");

    // The archive and a name DOS cannot show stay; so do another game's files.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"SUPERM~1.ZS1", "SUPERM~1.srm", "SUPERM~1.zst",
                                        "Super Mario World Kart.srm",
                                        "Super Mario World.backup.txt", "Super Mario World.zip"}));
    EXPECT_TRUE(std::filesystem::exists(journal()));
    // The emulator saves a state anew and writes a file it never had.
    dir.write("save/SUPERM~1.zst", "new state");
    // restoreOwnNames also renames alias files the emulator created during the run. The
    // overwritten .zst keeps its new content under the own name.
    dir.write("save/SUPERM~1.ZS2", "pushed");

    restoreOwnNames(journal(), swap);

    EXPECT_EQ(names(),
              (std::vector<std::string>{"Super Mario World Kart.srm", "Super Mario World.ZS1",
                                        "Super Mario World.ZS2", "Super Mario World.backup.txt",
                                        "Super Mario World.srm", "Super Mario World.zip",
                                        "Super Mario World.zst"}));
    EXPECT_EQ(text("Super Mario World.zst"), "new state");
    EXPECT_EQ(text("Super Mario World.srm"), "Super Mario World.srm");
    // The journal is removed only because every alias file got its own name back.
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// The own-name file written meanwhile is never overwritten. The alias copy stays and the journal
// survives, so undoInterruptedSwap can finish the job once the way is clear.
TEST_F(DosNameSwapTest, AFileInTheWayIsNeverReplacedAndTheJournalKeepsTheRestForTheNextStart) {
    std::filesystem::create_directory(dir.file("home"));
    dir.write("save/Long Game Name.srm", "battery");
    const DosNameSwap swap =
        swapToAlias(journal(), dir.file("save"), "Long Game Name.smc", "LONGGA~1.SMC");
    dir.write("save/Long Game Name.srm", "made meanwhile");

    restoreOwnNames(journal(), swap);
    EXPECT_EQ(text("LONGGA~1.srm"), "battery");
    EXPECT_EQ(text("Long Game Name.srm"), "made meanwhile");
    ASSERT_TRUE(std::filesystem::exists(journal()));

    std::filesystem::rename(dir.file("save/Long Game Name.srm"), dir.file("save/elsewhere"));
    undoInterruptedSwap(journal(), dir.file("save"));
    EXPECT_EQ(text("Long Game Name.srm"), "battery");
    EXPECT_FALSE(std::filesystem::exists(journal()));
    // A second undo finds no journal and leaves the folder as it is.
    undoInterruptedSwap(journal(), dir.file("save"));  // no journal: nothing happens
    EXPECT_EQ(names(), (std::vector<std::string>{"Long Game Name.srm", "elsewhere"}));
}

// The journal's folder does not exist. Since nothing is renamed here, the journal has to be
// written before any rename.
TEST_F(DosNameSwapTest, WithoutAJournalNothingIsRenamed) {
    dir.write("save/Long Game Name.srm", "battery");
    const DosNameSwap swap = swapToAlias(dir.file("no folder/journal"), dir.file("save"),
                                         "Long Game Name.smc", "LONGGA~1.SMC");
    EXPECT_TRUE(swap.renamed.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"Long Game Name.srm"});
}

TEST(DosNameJournal, KeepsAnyBytesButZeroAndRefusesWhatIsNotOne) {
    // Newline, carriage return and quotes must survive the round trip; only NUL is reserved as the
    // field separator.
    const DosNameSwap swap{"/saves/new\nline", "Game \"1\"\r", "GAME_~1", {"Game \"1\"\r.srm"}};
    DosNameSwap read;
    ASSERT_TRUE(parseJournal(journalText(swap), read));
    EXPECT_EQ(read.saveFolder, swap.saveFolder);
    EXPECT_EQ(read.stem, swap.stem);
    EXPECT_EQ(read.aliasStem, swap.aliasStem);
    EXPECT_EQ(read.renamed, swap.renamed);
    // The lengths are given explicitly because the strings contain NULs. The rows cover an empty
    // text, a header alone, a wrong header, an empty field, and names containing a folder part or
    // "..".
    for (const std::string& bad : std::vector<std::string>{
             std::string(), std::string("QVR DOS names 1"), std::string("other\0/s\0a\0b", 12),
             std::string("QVR DOS names 1\0/s\0\0B", 21),
             // Names with a folder part would lead out of the save folder.
             std::string("QVR DOS names 1\0/s\0../x\0B", 25),
             std::string("QVR DOS names 1\0/s\0A\0B\0../../etc/x.srm", 38),
             std::string("QVR DOS names 1\0/s\0A\0..", 23)})
        EXPECT_FALSE(parseJournal(bad, read)) << bad;

    // A journal that does not parse is deleted rather than left to block every later start.
    TestFolder dir;
    dir.write("qvr-dos-names.journal", "damaged");
    undoInterruptedSwap(dir.file("qvr-dos-names.journal"), dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.file("qvr-dos-names.journal")));
}

// A journal planted beside the settings, or one from before the save folder was changed, names a
// folder that is not the save folder: nothing there is renamed.
TEST_F(DosNameSwapTest, AJournalOfAnotherFolderRenamesNothing) {
    // The planted journal names a folder other than the save folder passed to undoInterruptedSwap,
    // so its alias file stays where and what it was.
    std::filesystem::create_directory(dir.file("home"));
    std::filesystem::create_directory(dir.file("save"));
    dir.write("foreign/VICTIM~1.cfg", "someone else's");
    const DosNameSwap planted{dir.file("foreign"), "Renamed", "VICTIM~1", {"Renamed.cfg"}};
    dir.write("home/qvr-dos-names.journal", journalText(planted));

    undoInterruptedSwap(journal(), dir.file("save"));

    EXPECT_TRUE(std::filesystem::exists(dir.file("foreign/VICTIM~1.cfg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("foreign/Renamed.cfg")));
}

}  // namespace
}  // namespace qvr
