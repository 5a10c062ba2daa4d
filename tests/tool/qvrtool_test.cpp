/*
 * Runs the built qvrtool's info command and its command-line parsing as child processes, and
 * compares what they print with the report the library itself produces. expectedBlock analyses the
 * same bytes in this process with default FrontendSettings and strips carriage returns, so each
 * info test checks that the tool prints the library's report block with plain line ends. The last
 * test walks a table of command lines, checking the exit code and a piece of each output stream.
 */
#include <gtest/gtest.h>

#include "model/frontend_settings.h"
#include "report/rom_report.h"
#include "rom/rom_analysis.h"
#include "support/rom_image_builder.h"
#include "support/test_folder.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

// Runs the built qvrtool with its output caught in files of `folder`.
ToolProcess runTool(const TestFolder& folder, const std::vector<std::string>& arguments) {
    return runQvrtool(folder, arguments);
}

// Removes every carriage return, so report text built with CRLF compares with the tool's LF
// output.
std::string lfOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

// What the report says of the file, with plain line ends.
std::string expectedBlock(const std::vector<uint8_t>& bytes, const std::string& name) {
    // Takes the bare name rather than a path, because the report heading is the file name alone.
    return lfOnly(reportBlock(analyseRawImage(bytes, name), FrontendSettings()));
}

TEST(QvrtoolInfo, PrintsTheReportLinesOfEachFile) {
    TestFolder folder;
    const auto first = RomImageBuilder().title("TOOL TEST").withCorrectChecksum().build();
    const auto second = RomImageBuilder().hiRom().copierHeader().title("SECOND").build();
    const std::string firstPath = folder.write("Tool Test (U).smc", first);
    const std::string secondPath = folder.write("sub/second.sfc", second);

    const ToolProcess run = runTool(folder, {"info", firstPath, secondPath});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Blocks follow in argument order, with one extra newline between them.
    EXPECT_EQ(run.out, expectedBlock(first, "Tool Test (U).smc") + "\n" +
                           expectedBlock(second, "second.sfc"));
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_TRUE(run.out.starts_with(
        "Tool Test (U).smc\n=================\nROM Name   : TOOL TEST            \n"
        "License    : Nintendo\n"));
    EXPECT_NE(run.out.find("Checksum   : OK (0x"), std::string::npos);
    EXPECT_NE(run.out.find("Header     : Yes\nROM Speed  : SlowROM (200ns)\n"
                           "Bank Size  : HiROM (64Kb banks)\n"),
              std::string::npos);
}

TEST(QvrtoolInfo, AnalysesUnderAnotherName) {
    TestFolder folder;
    // 1048700 bytes is 1 MiB plus 124 bytes.
    const auto bytes = RomImageBuilder().sizeBytes(1048700).build();  // ragged size
    const std::string path = folder.write("ragged.bin", bytes);

    const ToolProcess plain = runTool(folder, {"info", path});
    // --name makes the analysis use "Split Game.048" instead of the file's own name, and the
    // header verdict changes from Yes to No.
    const ToolProcess renamed = runTool(folder, {"info", "--name", "Split Game.048", path});

    EXPECT_NE(plain.out.find("Header     : Yes\n"), std::string::npos);
    EXPECT_EQ(renamed.exitCode, 0);
    EXPECT_EQ(renamed.out, expectedBlock(bytes, "Split Game.048"));
    EXPECT_NE(renamed.out.find("Header     : No\n"), std::string::npos);
}

TEST(QvrtoolInfo, ReportsUnreadableFilesAndGoesOn) {
    TestFolder folder;
    const auto bytes = RomImageBuilder().build();
    const std::string good = folder.write("good.smc", bytes);
    // The missing file and the folder are each reported on standard error and skipped; the good
    // file is still analysed, and the exit code becomes 1.
    const ToolProcess run =
        runTool(folder, {"info", folder.file("missing.smc"), folder.path(), good});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedBlock(bytes, "good.smc"));
    EXPECT_EQ(run.err, "qvrtool info: \"" + folder.file("missing.smc") +
                           "\": no such file\nqvrtool info: \"" + folder.path() +
                           "\": is a folder\n");
}

TEST(Qvrtool, ExplainsItsCommandLine) {
    TestFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* inOut;
        const char* inErr;
    };
    // An empty expected string is found in any output, so such a case checks only the other
    // stream; "--" ends the options, so the "--help" after it is taken as a missing file.
    const Case cases[] = {
        {{}, 2, "", "Usage: qvrtool COMMAND"},
        {{"--help"}, 0, "info [--name NAME] FILE...", ""},
        {{"info", "--help"}, 0, "Usage: qvrtool info", ""},
        {{"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        {{"info"}, 2, "", "no file given"},
        {{"info", "--name"}, 2, "", "--name needs a name"},
        {{"info", "--size", "x.smc"}, 2, "", "unknown option \"--size\""},
        {{"info", "--", "--help"}, 1, "", "\"--help\": no such file"},
    };
    for (const Case& c : cases) {
        const ToolProcess run = runTool(folder, c.arguments);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << what << ": " << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << what << ": " << run.err;
    }
}

}  // namespace
}  // namespace qvr::test
