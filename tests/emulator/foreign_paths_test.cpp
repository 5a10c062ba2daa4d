/*
 * Tests how host paths and names map to Windows-style and DOS forms. wineDrivePath puts an
 * absolute host path under drive Z, and dosBoxPath puts it under the drive of the deepest mount
 * that holds it. shortAlias builds an upper-case 8.3 name that is not among the names already
 * taken, and isShortName tells whether a name is already in that form.
 */
#include "emulator/foreign_paths.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// A relative or empty path gives "". Doubled slashes collapse into one, a trailing slash stays,
// and quotes and non-ASCII text pass through unchanged.
TEST(WineDrivePath, MapsTheRootToDriveZ) {
    const struct {
        const char* host;
        const char* expected;
    } cases[] = {
        {"/", "Z:\\"},
        {"/home/ann/Roms/Super Mario World (U).smc",
         "Z:\\home\\ann\\Roms\\Super Mario World (U).smc"},
        {"/roms//it's \"ok\"/Pokémon.sfc", "Z:\\roms\\it's \"ok\"\\Pokémon.sfc"},
        {"/saves/", "Z:\\saves\\"},
        {"relative/game.smc", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(wineDrivePath(c.host), c.expected) << c.host;
}

// The mount at /opt/zsnes/roms beats /opt/zsnes because it is deeper. The lower-case letter 'e'
// comes out as "E:". A mount path ending in a slash still matches.
TEST(DosBoxPath, UsesTheDeepestMountHoldingThePath) {
    const std::vector<DosMount> mounts = {
        {'C', "/opt/zsnes"}, {'D', "/home/ann/saves/"}, {'e', "/opt/zsnes/roms"}};
    const struct {
        const char* host;
        std::optional<std::string> expected;
    } cases[] = {
        {"/opt/zsnes/ZSNES.EXE", "C:\\ZSNES.EXE"},
        {"/opt/zsnes", "C:\\"},
        {"/home/ann/saves/GAME~1.SRM", "D:\\GAME~1.SRM"},
        {"/opt/zsnes/roms/SUPERM~1.SMC", "E:\\SUPERM~1.SMC"},
        {"/opt/zsnes-old/ZSNES.EXE", std::nullopt},  // a sibling sharing the prefix
        {"/home/ann/GAME.SMC", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(dosBoxPath(c.host, mounts), c.expected) << c.host;
    // A mount at "/" holds every absolute path.
    EXPECT_EQ(dosBoxPath("/tmp/A.SMC", {{'C', "/"}}), "C:\\tmp\\A.SMC");
}

// Taken names are compared without regard to case. Each byte of the two-byte "é" becomes "_". Dots
// inside the base are dropped, and the extension is cut to three characters.
TEST(ShortAlias, FormsFreeDosNames) {
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } cases[] = {
        {"GAME.SMC", {}, "GAME.SMC"},
        {"game.smc", {}, "GAME.SMC"},
        // the same name in another case is another file on Linux, one name for DOS
        {"game.smc", {"GAME.SMC"}, "GAME~1.SMC"},
        {"Game.smc", {"game.smc"}, "GAME~1.SMC"},
        {"Super Mario World (U).smc", {}, "SUPERM~1.SMC"},
        // names that collide when shortened
        {"Super Mario World (U).smc", {"SUPERM~1.SMC"}, "SUPERM~2.SMC"},
        {"Super Mario All-Stars.smc", {"superm~1.smc", "SUPERM~2.SMC"}, "SUPERM~3.SMC"},
        {"Long Extension.sfc2", {}, "LONGEX~1.SFC"},
        {"a.b.c", {}, "AB~1.C"},
        {"Pokémon.sfc", {}, "POK__M~1.SFC"},
        {"ROMFILE", {}, "ROMFILE"},
        {"longromname", {}, "LONGRO~1"},
        {".smc", {}, "SMC~1"},
    };
    for (const auto& c : cases) EXPECT_EQ(shortAlias(c.name, c.taken), c.expected) << c.name;
}

TEST(ShortAlias, CutsTheBaseShorterAsTheNumberGrows) {
    std::vector<std::string> taken;
    for (int n = 1; n <= 9; ++n) taken.push_back("SUPERM~" + std::to_string(n) + ".SMC");
    // With ~1 to ~9 taken, the two-digit number 10 leaves room for only five base characters, so
    // the name stays at eight.
    EXPECT_EQ(shortAlias("Super Mario.smc", taken), "SUPER~10.SMC");
}

// Rejected here are lower case, a base over eight characters, an extension over three, a blank, a
// second dot and an empty extension.
TEST(IsShortName, AcceptsOnlyDosNames) {
    EXPECT_TRUE(isShortName("ZSNES.EXE"));
    EXPECT_TRUE(isShortName("A~1"));
    EXPECT_FALSE(isShortName("zsnes.exe"));
    EXPECT_FALSE(isShortName("NINECHARS.TXT"));
    EXPECT_FALSE(isShortName("A.TEXT"));
    EXPECT_FALSE(isShortName("A B.TXT"));
    EXPECT_FALSE(isShortName("A.B.C"));
    EXPECT_FALSE(isShortName("A."));
}

}  // namespace
}  // namespace qvr
