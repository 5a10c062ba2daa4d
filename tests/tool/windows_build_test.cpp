// qvrtool built for Windows (scripts/build-windows.sh) and run under Wine gives what the Linux
// build gives on the same library: the same output, the same qvr.dat and the same reports.
// Runs when QVR_WINDOWS_QVRTOOL names the .exe (scripts/test-windows.sh sets it).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include "library/scan_fixtures.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

// Runs `wine EXE ARGUMENTS` in `workingFolder` with QVR_HOME set, output caught in files.
ToolProcess runUnderWine(const TestFolder& folder, const std::string& exe,
                         const std::vector<std::string>& arguments,
                         const std::string& workingFolder, const std::string& home) {
    std::vector<std::string> argv = {"wine", exe};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).substr(0, 9) != "QVR_HOME=")
            environment.push_back(*variable);
    environment.push_back("QVR_HOME=" + home);
    std::vector<char*> environmentPointers;
    for (auto& v : environment) environmentPointers.push_back(v.data());
    environmentPointers.push_back(nullptr);
    const std::string outPath = folder.file("wine-out.txt"), errPath = folder.file("wine-err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    ToolProcess run;
    pid_t pid = -1;
    if (posix_spawnp(&pid, "wine", &actions, nullptr, pointers.data(),
                     environmentPointers.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto out = folder.read("wine-out.txt"), err = folder.read("wine-err.txt");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

// Wine's drive Z: is the root: "/a/b" is "Z:\a\b" to the Windows program.
std::string windowsPath(const std::string& path) {
    std::string text = "Z:" + path;
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

// What the Windows program prints, in the Linux program's terms: its line ends, its paths, and
// no measured seconds (they differ from run to run anyway).
std::string comparable(std::string text, const std::string& home) {
    text = std::regex_replace(text, std::regex("\r\n"), "\n");
    const std::string windowsHome = windowsPath(home);
    for (size_t at; (at = text.find(windowsHome)) != std::string::npos;) {
        size_t end = at + windowsHome.size();
        while (end < text.size() && text[end] != '\n' && text[end] != ' ') ++end;
        std::string path =
            home + text.substr(at + windowsHome.size(), end - at - windowsHome.size());
        for (char& c : path)
            if (c == '\\') c = '/';
        text.replace(at, end - at, path);
    }
    // A report's first line says when it was written.
    text = std::regex_replace(text, std::regex("^QVR ROM Report - [^\n]*"), "QVR ROM Report");
    return std::regex_replace(text, std::regex("[0-9]+\\.[0-9]{2} seconds"), "N seconds");
}

double secondsOf(const std::string& scanOutput) {
    std::smatch match;
    if (!std::regex_search(scanOutput, match, std::regex("([0-9]+\\.[0-9]{2}) seconds"))) return 0;
    return std::stod(match[1]);
}

TEST(WindowsBuild, QvrtoolUnderWineGivesWhatTheLinuxBuildGives) {
    const char* exe = std::getenv("QVR_WINDOWS_QVRTOOL");
    if (!exe || !*exe) GTEST_SKIP() << "QVR_WINDOWS_QVRTOOL names no Windows build of qvrtool";
    TestFolder folder;
    const std::string home = folder.file("home");
    const std::string games = folder.file("home/GAMES");
    fs::create_directories(games);
    fs::create_directories(folder.file("home/SAVE"));
    // Enough games that the scan's own time says something: raw images in folders, a
    // Japanese one, a duplicate, zips with one image and with two, and a damaged zip.
    for (uint32_t i = 0; i < 120; ++i)
        folder.write("home/GAMES/" + std::string(i % 3 ? "Sub" : "Other") + "/game" +
                         std::to_string(i) + (i % 2 ? ".smc" : ".sfc"),
                     romBytes(i + 1, uint8_t(i % 5 == 0 ? 0 : 1)));
    folder.write("home/GAMES/same.smc", romBytes(1));
    fs::create_directories(folder.file("home/GAMES/Zips"));
    writeZip(folder.file("home/GAMES/Zips/one.zip"), {{"one.smc", romBytes(500)}});
    writeZip(folder.file("home/GAMES/Zips/two.zip"),
             {{"a.smc", romBytes(501)}, {"b.sfc", romBytes(502, 0)}});
    folder.write("home/GAMES/Zips/broken.zip", "no archive");
    folder.write("home/GAMES/packed.smz", gzipBytes(romBytes(503)));

    struct Step {
        std::vector<std::string> arguments;
        std::string workingFolder;
    };
    const std::vector<Step> steps = {
        {{"info", "game0.sfc", "game3.smc"}, folder.file("home/GAMES/Other")},
        {{"scan"}, home},
        {{"report"}, home},
        {{"report", "--jap"}, home},
    };
    const std::vector<std::string> reports = {"SAVE/report.txt", "SAVE/jap_report.txt"};
    const auto readText = [&](const std::string& name) {
        const auto bytes = folder.read("home/" + name);
        return std::string(bytes.begin(), bytes.end());
    };

    std::vector<ToolProcess> linux;
    for (const Step& step : steps)
        linux.push_back(runQvrtool(folder, step.arguments, step.workingFolder));
    std::vector<std::string> linuxReports;
    for (const std::string& name : reports) {
        linuxReports.push_back(readText(name));
        fs::remove(folder.file("home/" + name));
    }
    fs::remove(folder.file("home/qvr.dat"));

    std::vector<ToolProcess> windows;
    for (const Step& step : steps)
        windows.push_back(
            runUnderWine(folder, exe, step.arguments, step.workingFolder, windowsPath(home)));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].arguments.front());
        EXPECT_EQ(linux[i].exitCode, 0) << linux[i].err;
        EXPECT_EQ(windows[i].exitCode, linux[i].exitCode) << windows[i].err;
        EXPECT_EQ(comparable(windows[i].out, home), comparable(linux[i].out, home));
    }
    // The reports list every game's facts in the same order; only the paths they name are
    // spelled as each system spells them.
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_NE(linuxReports[i].find("Number of roms"), std::string::npos) << reports[i];
        EXPECT_EQ(comparable(readText(reports[i]), home), comparable(linuxReports[i], home))
            << reports[i];
    }

    // qvr.dat keeps the games in the order the scan met them, which follows each system's
    // folder listing (hash order on ext4, name order under Wine and on NTFS), and the problem
    // archives by their full paths, which each system spells its own way. A library that no
    // listing can reorder and that has no problem archive gives the same file byte for byte:
    // one folder below the ROM folder, holding one archive with one image.
    fs::remove_all(games);
    writeZip(folder.file("home/GAMES/Sub/pack.zip"), {{"b.smc", romBytes(600, 0)}});
    ASSERT_EQ(runQvrtool(folder, {"scan"}, home).exitCode, 0);
    const auto linuxDatabase = folder.read("home/qvr.dat");
    fs::remove(folder.file("home/qvr.dat"));
    ASSERT_EQ(runUnderWine(folder, exe, {"scan"}, home, windowsPath(home)).exitCode, 0);
    EXPECT_FALSE(linuxDatabase.empty());
    EXPECT_EQ(folder.read("home/qvr.dat"), linuxDatabase);

    // The figure for the record: how much slower the same scan is under Wine.
    const double linuxSeconds = secondsOf(linux[1].out), wineSeconds = secondsOf(windows[1].out);
    std::cout << "[ figure ] scan of 124 images: Linux " << linuxSeconds << " s, Wine "
              << wineSeconds << " s, ratio "
              << (linuxSeconds > 0 ? wineSeconds / linuxSeconds : 0.0) << "\n";
}

}  // namespace
}  // namespace qvr::test
