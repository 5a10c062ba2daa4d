/*
 * Tests how a runner kind is chosen for an emulator executable from the host system, the build and
 * the first bytes of the file. Also tests how runner program settings are parsed from sectioned
 * text, with defaults for anything unset, and loaded from a folder.
 */
#include "emulator/runner_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_folder.h"

namespace qvr {
namespace {

// Built from a string_view, so a literal is cut at its first zero byte. mz therefore holds three
// bytes.
std::vector<uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ChooseRunner, ByHostBuildAndFileType) {
    // The literal is split so that the hex escape cannot take in the E.
    const std::vector<uint8_t> elf = bytes(
        "\x7f"
        "ELF\x02\x01");
    const std::vector<uint8_t> script = bytes("#!/bin/sh\n");
    const std::vector<uint8_t> mz = bytes("MZ\x90\x00");
    const std::vector<uint8_t> com = {0xb4, 0x09, 0xba, 0x10};
    const struct {
        const char* name;
        HostSystem host;
        EmulatorBuild build;
        std::vector<uint8_t> head;
        RunnerKind expected;
    } cases[] = {
        {"windows build on windows", HostSystem::windows, EmulatorBuild::windows, mz,
         RunnerKind::direct},
        {"dos build on windows", HostSystem::windows, EmulatorBuild::dos, com, RunnerKind::direct},
        {"windows build", HostSystem::unix, EmulatorBuild::windows, mz, RunnerKind::wine},
        {"dos exe", HostSystem::unix, EmulatorBuild::dos, mz, RunnerKind::dosBox},
        {"dos com", HostSystem::unix, EmulatorBuild::dos, com, RunnerKind::dosBox},
        {"native elf", HostSystem::unix, EmulatorBuild::dos, elf, RunnerKind::direct},
        {"script", HostSystem::unix, EmulatorBuild::dos, script, RunnerKind::direct},
        {"script named as windows build", HostSystem::unix, EmulatorBuild::windows, script,
         RunnerKind::direct},
        {"unreadable or empty", HostSystem::unix, EmulatorBuild::dos, {}, RunnerKind::dosBox},
    };
    // In these cases a windows host always gets direct. On a unix host, an ELF or script head gets
    // direct whatever the build. Otherwise the windows build gets wine and the DOS build gets
    // dosBox, even with an empty head.
    for (const auto& c : cases)
        EXPECT_EQ(chooseRunner(c.host, c.build, c.head), c.expected) << c.name;
}

TEST(ChooseRunner, ReadsTheStartOfTheFile) {
    test::TestFolder dir;
    dir.write("run.sh", "#!/bin/sh\nexit 0\n");
    dir.write("ZSNES.EXE", "MZ");
    EXPECT_EQ(chooseRunnerFor(dir.file("run.sh"), EmulatorBuild::dos), RunnerKind::direct);
    // The two bytes "MZ" are enough to pick dosBox.
    EXPECT_EQ(chooseRunnerFor(dir.file("ZSNES.EXE"), EmulatorBuild::dos), RunnerKind::dosBox);
}

TEST(RunnerPrograms, DefaultsAndOverrides) {
    const RunnerPrograms defaults = parseRunnerPrograms("");
    EXPECT_EQ(defaults.wine.program, "wine");
    EXPECT_EQ(defaults.dosBox.program, "dosbox");

    // Section names match without regard to case, and blanks around a value are trimmed. Unknown
    // sections and keys are ignored. Arguments split at blanks, except inside double quotes.
    const RunnerPrograms set = parseRunnerPrograms(
        "; QVR's runners\r\n[Wine]\r\nprogram = /opt/wine/bin/wine \r\n"
        "[other]\nprogram=ignored\n[dosbox]\nprogram=dosbox-x\narguments=-nomenu \"-set x=a b\"\n"
        "unknown=1\n");
    EXPECT_EQ(set.wine.program, "/opt/wine/bin/wine");
    EXPECT_TRUE(set.wine.arguments.empty());
    EXPECT_EQ(set.dosBox.program, "dosbox-x");
    EXPECT_EQ(set.dosBox.arguments, (std::vector<std::string>{"-nomenu", "-set x=a b"}));

    // An empty program value falls back to the default.
    EXPECT_EQ(parseRunnerPrograms("[wine]\nprogram=\n").wine.program, "wine");
}

TEST(RunnerPrograms, LoadsTheFileBesideTheSettings) {
    test::TestFolder dir;
    // With no settings file present, the defaults apply.
    EXPECT_EQ(loadRunnerPrograms(dir.path()).dosBox.program, "dosbox");
    dir.write(kRunnerSettingsFileName, "[dosbox]\nprogram=/usr/local/bin/dosbox\n");
    EXPECT_EQ(loadRunnerPrograms(dir.path()).dosBox.program, "/usr/local/bin/dosbox");
}

TEST(MissingRunnerMessage, NamesTheDebianPackage) {
    // The message quotes the program name, and for dosBox it names the package to install.
    EXPECT_NE(missingRunnerMessage(RunnerKind::wine, "wine").find("\"wine\""), std::string::npos);
    EXPECT_NE(missingRunnerMessage(RunnerKind::dosBox, "dosbox").find("Debian package \"dosbox\""),
              std::string::npos);
}

}  // namespace
}  // namespace qvr
