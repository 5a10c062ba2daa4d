// What the Wine and DOSBox runners hand their programs: Wine's environment and DOSBox's
// command script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "emulator/dosbox_runner.h"
#include "emulator/wine_runner.h"
#include "support/file_age.h"
#include "support/scoped_environment.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

// Each case pairs the user's variables with the exact changes expected. A UTF-8 locale, spelled
// "UTF-8" or "utf8", gets only the two quieting variables. No locale, or the C locale, also gets
// LC_ALL=C.UTF-8. Once the user has set WINEDEBUG and WINEDLLOVERRIDES, even to an empty value,
// neither is overridden, so the last case expects no change at all.
TEST(WineEnvironment, QuietWithoutDialogsAndUtf8UnlessTheUserSaidOtherwise) {
    using Variables = std::map<std::string, std::string>;
    const EnvironmentChanges quiet = {{"WINEDEBUG", "-all"},
                                      {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
    EnvironmentChanges quietUtf8 = quiet;
    quietUtf8["LC_ALL"] = "C.UTF-8";
    const struct {
        Variables variables;
        EnvironmentChanges expected;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, quiet},
        {{{"LANG", "de_DE.utf8"}}, quiet},
        {{}, quietUtf8},
        {{{"LANG", "C"}}, quietUtf8},
        // The first of LC_ALL, LC_CTYPE, LANG that is set decides.
        {{{"LC_ALL", "de_DE.ISO-8859-1"}, {"LANG", "de_DE.UTF-8"}}, quietUtf8},
        {{{"LC_ALL", ""}, {"LC_CTYPE", "en_US.UTF-8"}, {"LANG", "C"}}, quiet},
        {{{"LANG", "en_GB.UTF-8"}, {"WINEDEBUG", "+relay"}, {"WINEDLLOVERRIDES", ""}}, {}},
    };
    for (const auto& c : cases) {
        // The environment is answered from the case's map alone: a name missing from it is
        // nullopt, while LC_ALL="" arrives as an empty string and is skipped like an unset one.
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            if (found == c.variables.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(wineEnvironment(lookup), c.expected);
    }
}

// The arguments are the run folder, the program, its arguments and the ROM's short name. Drives C,
// D and E mount the run folder's c, d and e subfolders, only the argument holding a blank is
// quoted, and the ROM follows the arguments as a path on E.
TEST(DosBoxConfiguration, MountsTheRunsLinksAndTypesTheCommandThenLeaves) {
    const auto text = dosBoxConfiguration(
        {"/tmp/qvr-dosbox-ab12", "ZSNES.EXE", {"-1", "0", "-r", "two words"}, "SUPERM~1.SMC"});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "[sdl]\nfullscreen=true\n[cpu]\ncycles=max\n[autoexec]\n@ECHO OFF\n"
              "MOUNT C \"/tmp/qvr-dosbox-ab12/c\"\n"
              "MOUNT D \"/tmp/qvr-dosbox-ab12/d\"\n"
              "MOUNT E \"/tmp/qvr-dosbox-ab12/e\"\n"
              "C:\n"
              "ZSNES.EXE -1 0 -r \"two words\" E:\\SUPERM~1.SMC\n"
              "EXIT\n");
}

// Each word holds a redirection, a pipe, a percent sign, a quote or a line break, or alone
// overruns the tail at 120 characters; any one of them makes the whole configuration fail.
TEST(DosBoxConfiguration, RefusesWhatTheDosPromptWouldTakeAsItsOwn) {
    for (const std::string& word : std::vector<std::string>{
             "a>b", "<in", "x|y", "%PATH%", "say \"hi\"", "two\nlines", std::string(120, 'x')}) {
        EXPECT_FALSE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {word}, "GAME.SMC"})) << word;
    }
    EXPECT_FALSE(dosBoxConfiguration({"/tmp/a\"b", "ZSNES.EXE", {}, "GAME.SMC"}));
    // 126 characters of tail are what DOS passes: " X...X E:\GAME.SMC".
    const std::string longest(126 - 13, 'x');
    // Traced: one blank, 113 x's and the 12 characters of " E:\GAME.SMC" make exactly 126 and
    // pass; one more x makes 127 and is refused.
    EXPECT_TRUE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {longest}, "GAME.SMC"}));
    EXPECT_FALSE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {longest + "x"}, "GAME.SMC"}));
}

// Killed DOSBox runs leave their run folders in the temporary folder. A later clean-up removes
// what such a run put there (links, never followed, and the configuration) from private folders
// of this user that no live run holds, and nothing else.
TEST(DosBoxRunFolders, StaleOnesAreClearedAndNothingTheyPointAtIsTouched) {
    namespace fs = std::filesystem;
    test::TestFolder tmp;
    test::ScopedEnvironment environment({{"TMPDIR", tmp.path()}});
    const auto rom = tmp.write("games/Hero.smc", "rom");
    tmp.write("save/Hero.srm", "battery");
    // Builds a folder shaped like a run's: readable only by its owner, d a directory link to the
    // save folder, e holding a link to the ROM, and a dosbox.conf.
    const auto runFolder = [&](const std::string& name) {
        const std::string path = tmp.file(name);
        fs::create_directories(path + "/e");
        fs::permissions(path, fs::perms::owner_all);
        fs::create_directory_symlink(tmp.file("save"), path + "/d");
        fs::create_symlink(rom, path + "/e/HERO.SMC");
        tmp.write(name + "/dosbox.conf", "[autoexec]\n");
        return path;
    };
    // One entry per rule: stale is old, private and unlocked; live gets locked below; kept holds a
    // file no run writes; shared is readable by others; eeeeee is a link, not a folder; fresh is
    // never aged.
    const std::string stale = runFolder("qvr-dosbox-aaaaaa");
    const std::string live = runFolder("qvr-dosbox-bbbbbb");
    const std::string kept = runFolder("qvr-dosbox-cccccc");
    tmp.write("qvr-dosbox-cccccc/e/WRITTEN.TXT", "the emulator's");
    const std::string shared = runFolder("qvr-dosbox-dddddd");
    fs::permissions(shared, fs::perms::others_read, fs::perm_options::add);
    fs::create_directory_symlink(tmp.file("save"), tmp.file("qvr-dosbox-eeeeee"));
    const std::string fresh = runFolder("qvr-dosbox-ffffff");
    for (const std::string& folder : {stale, live, kept, shared})
        ASSERT_TRUE(test::makeOld(folder));
    // An exclusive flock on the folder marks live as held by a run, and LOCK_NB makes the test
    // fail at once instead of waiting if the lock is taken.
    const int held = ::open(live.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // Only stale is removed and counted: kept loses its run files but stays, because WRITTEN.TXT
    // is not one of them.
    EXPECT_EQ(removeStaleDosBoxRunFolders(), 1);
    ::close(held);

    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& folder : {live, shared, fresh})
        EXPECT_TRUE(fs::exists(folder + "/dosbox.conf")) << folder;
    EXPECT_EQ(tmp.read("qvr-dosbox-cccccc/e/WRITTEN.TXT").size(), 14u);
    EXPECT_FALSE(fs::exists(kept + "/dosbox.conf"));
    EXPECT_TRUE(fs::is_symlink(tmp.file("qvr-dosbox-eeeeee")));
    // The ROM (3 bytes) and the battery save (7 bytes) keep their contents, so the links were
    // removed without being followed.
    EXPECT_EQ(tmp.read("games/Hero.smc").size(), 3u);
    EXPECT_EQ(tmp.read("save/Hero.srm").size(), 7u);
}

}  // namespace
}  // namespace qvr
