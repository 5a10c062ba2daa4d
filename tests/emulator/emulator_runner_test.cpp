// An emulator that cannot be started says why.
#include "emulator/emulator_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Each case gives a file that the system refuses to start for a different cause. The problem text
// must begin with the quoted path and must also name that cause.
TEST(EmulatorRunner, AnEmulatorThatCannotStartSaysWhy) {
    const struct {
        const char* name;
        std::string contents;
        bool executable;
        const char* cause;
    } cases[] = {
        {"not executable", "#!/bin/sh\nexit 0\n", false, "not marked as executable"},
        {"broken program",
         std::string("\x7f"
                     "ELF") +
             std::string(60, '\x01'),
         true, "not a program this system can run"},
        {"missing interpreter", "#!/no/such/interpreter\n", true, "is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder home;
        const std::string exe = home.write("emu/ZSNES", c.contents);
        // 0644 leaves the script unmarked as executable. The other cases get 0755, so their
        // failure comes from the contents instead.
        fs::permissions(exe, c.executable ? fs::perms(0755) : fs::perms(0644));
        const auto runner =
            makeEmulatorRunner({exe, home.file("emu"), EmulatorBuild::dos}, home.path());
        EmulatorCommandLine command;
        command.process.executable = exe;
        command.process.workingFolder = home.file("emu");

        const EmulatorRun run = runner->run(command, {}, [] {});

        EXPECT_EQ(run.outcome, RunOutcome::notStarted);
        // rfind starting at position 0 can only match at the start, so this checks that the
        // problem text begins with the quoted path.
        EXPECT_EQ(run.problem.rfind("\"" + exe + "\" could not be started.\n", 0), 0u)
            << run.problem;
        EXPECT_NE(run.problem.find(c.cause), std::string::npos) << run.problem;
    }
}

}  // namespace
}  // namespace qvr
