/*
 * Tests detectEmulatorBuild, which reports the Windows build only when the executable holds the
 * whole kWindowsStub text starting at offset 78. Anything else, including a cut-short, shifted,
 * altered, empty or missing file, counts as the DOS build. In every case it also fills in the
 * executable's folder through its second argument, as an absolute path. The file is found
 * regardless of the case of its name.
 */
#include "emulator/emulator_build_detection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "emulator/emulator_fixtures.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::executableImage;
using test::kWindowsStub;
using test::TestFolder;

struct DetectionCase {
    const char* name;
    std::vector<uint8_t> executable;
    EmulatorBuild expected;
};

TEST(DetectEmulatorBuild, DecidesByTheStubTextAtOffset78) {
    // A copy of the stub whose last character is replaced, so exactly one letter differs.
    std::string almost(kWindowsStub);
    almost.back() = 'E';
    std::vector<uint8_t> shifted(4096, 0);
    // The stub is placed at index 77, one byte before where detection looks.
    for (size_t i = 0; i < kWindowsStub.size(); ++i) shifted[77 + i] = uint8_t(kWindowsStub[i]);
    // Image lengths of 116 and 115 bracket the stub's end: with one byte fewer, its last letter is
    // missing and the build falls back to DOS.
    const std::vector<DetectionCase> cases = {
        {"windows stub", executableImage(kWindowsStub), EmulatorBuild::windows},
        {"exactly 116 bytes", executableImage(kWindowsStub, 116), EmulatorBuild::windows},
        {"115 bytes: stub cut short", executableImage(kWindowsStub, 115), EmulatorBuild::dos},
        {"shorter than offset 78", executableImage(kWindowsStub, 60), EmulatorBuild::dos},
        {"empty file", {}, EmulatorBuild::dos},
        {"other text", executableImage("This program requires Microsoft Windows"),
         EmulatorBuild::dos},
        {"one letter differs", executableImage(almost), EmulatorBuild::dos},
        {"stub one byte early", shifted, EmulatorBuild::dos},
    };
    for (const DetectionCase& c : cases) {
        TestFolder dir;
        std::string exe = dir.write("emu/ZSNES.EXE", c.executable);
        std::string folder;
        // folder is an out-parameter and is expected even when the build is DOS.
        EXPECT_EQ(detectEmulatorBuild(exe, folder), c.expected) << c.name;
        EXPECT_EQ(folder, dir.file("emu")) << c.name;
    }
}

TEST(DetectEmulatorBuild, MissingExecutableIsTheDosBuildAndStillGivesTheFolder) {
    TestFolder dir;
    std::string folder;
    // The folder is derived from the path alone, so it is returned even though neither file nor
    // folder exists.
    EXPECT_EQ(detectEmulatorBuild(dir.file("gone/ZSNESW.EXE"), folder), EmulatorBuild::dos);
    EXPECT_EQ(folder, dir.file("gone"));
}

TEST(DetectEmulatorBuild, FindsTheExecutableWithoutRegardToCase) {
    TestFolder dir;
    dir.write("emu/zsnesw.exe", executableImage(kWindowsStub));
    std::string folder;
    // The path is upper-case while the file on disk is lower-case, and the stub is still read from
    // it.
    EXPECT_EQ(detectEmulatorBuild(dir.file("emu/ZSNESW.EXE"), folder), EmulatorBuild::windows);
}

// A path without a folder part names a file in the current folder; the folder is kept as an
// absolute path so that later changes of the current folder do not move the emulator.
TEST(DetectEmulatorBuild, PathWithoutFolderUsesTheCurrentFolder) {
    TestFolder dir;
    dir.write("zsnesw.exe", executableImage(kWindowsStub));
    dir.write("sub/zsnes.exe", executableImage(""));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::string bareFolder, relativeFolder;
    EmulatorBuild bare = detectEmulatorBuild("zsnesw.exe", bareFolder);
    EmulatorBuild relative = detectEmulatorBuild("sub/zsnes.exe", relativeFolder);
    // The current folder is restored before the checks, so a failure does not leave later tests in
    // the temporary folder.
    std::filesystem::current_path(previous);

    EXPECT_EQ(bare, EmulatorBuild::windows);
    // equivalent is used rather than string equality, since the absolute form may spell the
    // temporary folder differently from dir.path().
    EXPECT_TRUE(std::filesystem::equivalent(bareFolder, dir.path()));
    EXPECT_TRUE(std::filesystem::path(bareFolder).is_absolute());
    EXPECT_EQ(relative, EmulatorBuild::dos);
    EXPECT_TRUE(std::filesystem::equivalent(relativeFolder, dir.file("sub")));
    EXPECT_TRUE(std::filesystem::path(relativeFolder).is_absolute());
}

}  // namespace
}  // namespace qvr
