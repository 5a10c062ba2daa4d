// The DOSBox runner starts each run with the names prepared for it and nothing left over from
// an earlier run.
#include "emulator/dosbox_runner.h"

#include <gtest/gtest.h>

#include "emulator/command_line.h"
#include "emulator/dos_name_swap.h"
#include "platform/ascii_case.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

// A "DOSBox" that keeps a copy of the configuration it is given ("-conf PATH") and ends.
RunnerProgram configurationKeeper(const std::string& copy) {
    return {"/bin/sh", {"-c", "cp \"$2\" \"$0\"", copy}};
}

TEST(DosBoxRunner, EachRunTypesTheNamesPreparedForIt) {
    test::TestFolder folder;
    folder.write("save/Long Game Name.srm", "save data");
    // Another game's save file takes the first alias, so this game's run gets the second.
    folder.write("save/" + dosRunFileName("Long Game Name.srm", {}), "another game's");
    const std::string rom = folder.write("roms/Long Game Name.smc", "rom");
    folder.write("emu/ZSNES.EXE", "MZ");
    const auto runner =
        makeDosBoxRunner(configurationKeeper(folder.file("dosbox.conf")), folder.file("journal"));
    EmulatorCommandLine command;
    command.process.executable = folder.file("emu/ZSNES.EXE");
    command.process.workingFolder = folder.file("emu");
    command.process.arguments = {rom};
    const auto typed = [&](const std::string& name) {
        const std::vector<uint8_t> conf = folder.read("dosbox.conf");
        return std::string(conf.begin(), conf.end()).find(" E:\\" + platform::upperCase(name)) !=
               std::string::npos;
    };
    const std::string ownAlias = dosRunFileName("Long Game Name.smc", {});

    RunNames prepared = runner->prepareNames(folder.file("save"), "Long Game Name.smc");
    ASSERT_NE(prepared.fileName, ownAlias);
    ASSERT_EQ(runner->run(command, prepared, [] {}).outcome, RunOutcome::ended);
    EXPECT_TRUE(typed(prepared.fileName));
    if (prepared.restore) prepared.restore();

    // A run with no names prepared takes the ROM's own, not the alias of the run before.
    ASSERT_EQ(runner->run(command, {}, [] {}).outcome, RunOutcome::ended);
    EXPECT_TRUE(typed(ownAlias));
    EXPECT_FALSE(typed(prepared.fileName));
    EXPECT_EQ(folder.read("save/Long Game Name.srm").size(), 9u);
}

}  // namespace
}  // namespace qvr
