// What a killed archive writer leaves beside its target ("<name>.zip.<digits>.tmp") is cleared
// once it is stale; nothing else is.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "support/file_age.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

namespace fs = std::filesystem;
using test::makeOld;
using test::TestFolder;

// A name matches only with a non-empty base before .zip, then one to six digits, then .tmp in
// lower case at the very end. Seven digits, no digits, a letter among the digits, no base, another
// extension, uppercase TMP or a trailing .bak all fail.
TEST(TemporaryArchiveName, OnlyAnArchivesNameWithUpToSixDigitsAndTmp) {
    const std::pair<const char*, bool> cases[] = {
        {"Game.zip.123456.tmp", true},   {"Game.zip.7.tmp", true},
        {"a.zip.000000.tmp", true},      {"Game.zip.1234567.tmp", false},
        {"Game.zip..tmp", false},        {".zip.1.tmp", false},
        {"Game.zip.12a456.tmp", false},  {"notes.txt.123.tmp", false},
        {"Game.zip.123.tmp.bak", false}, {"Game.zip.123.TMP", false},
        {"Game.zip123.tmp", false},      {"123.tmp", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isTemporaryArchiveName(name), expected) << name;
}

TEST(TemporaryArchiveName, ALeftoverGoesOnlyWhenOlderThanAnArchiveTakesToWrite) {
    TestFolder dir;
    // This name matches the pattern and is made old, so it is the one entry expected to go.
    const auto stale = dir.write("Game.zip.48213.tmp", "left by a kill");
    const auto recent = dir.write("Save.zip.99.tmp", "perhaps still being read back");
    // This name has no digits, so it is never a leftover however old it is.
    const auto userFile = dir.write("Game.zip.tmp", "the user's");
    const auto target = dir.write("Other.zip", "an archive");
    // A symlink and a directory with matching names, both made old, show that only regular files
    // are removed; the symlink's target must survive as well.
    fs::create_symlink(target, dir.file("Other.zip.5.tmp"));
    fs::create_directory(dir.file("Dir.zip.6.tmp"));
    for (const auto& path :
         {stale, userFile, dir.file("Other.zip.5.tmp"), dir.file("Dir.zip.6.tmp")})
        makeOld(path);
    // Past the age of a writer's locked temporary file, short of an archive's.
    makeOld(recent, kStaleArchiveAge.count() / 2);

    // The returned count is 1 because only the stale regular file is removed.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 1);
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& kept : {recent, userFile, target}) EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(dir.file("Other.zip.5.tmp")));
    EXPECT_TRUE(fs::is_directory(dir.file("Dir.zip.6.tmp")));
}

}  // namespace
}  // namespace qvr::platform
