// What the Wine and DOSBox runners hand their programs: Wine's environment and DOSBox's
// command script.
#include <gtest/gtest.h>

#include "emulator/dosbox_runner.h"
#include "emulator/wine_runner.h"

namespace qvr {
namespace {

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
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            if (found == c.variables.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(wineEnvironment(lookup), c.expected);
    }
}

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

TEST(DosBoxConfiguration, RefusesWhatTheDosPromptWouldTakeAsItsOwn) {
    for (const std::string& word : std::vector<std::string>{
             "a>b", "<in", "x|y", "%PATH%", "say \"hi\"", "two\nlines", std::string(120, 'x')}) {
        EXPECT_FALSE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {word}, "GAME.SMC"})) << word;
    }
    EXPECT_FALSE(dosBoxConfiguration({"/tmp/a\"b", "ZSNES.EXE", {}, "GAME.SMC"}));
    // 126 characters of tail are what DOS passes: " X...X E:\GAME.SMC".
    const std::string longest(126 - 13, 'x');
    EXPECT_TRUE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {longest}, "GAME.SMC"}));
    EXPECT_FALSE(dosBoxConfiguration({"/tmp/run", "ZSNES.EXE", {longest + "x"}, "GAME.SMC"}));
}

}  // namespace
}  // namespace qvr
