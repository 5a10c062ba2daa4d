// The numbers new snapshots take in a snapshot folder that holds thousands of files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/snapshot_conversion.h"
#include "imaging/picture_file.h"
#include "support/test_folder.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

TEST(SnapshotNumbering, NewSnapshotsTakeTheFreeNumbersInALargeFolder) {
    TestFolder dir;
    const std::string snap = dir.file("snap");
    const std::string save = dir.file("save");
    fs::create_directories(save);
    // Other games' snapshots, some with names that start like this game's.
    for (int i = 1; i <= 3000; ++i) dir.write("snap/Other " + std::to_string(i) + "_1.png", "x");
    dir.write("snap/Heroes_1.png", "x");
    dir.write("snap/Hero2_150.png", "x");
    // The game's own 200, in either case, with 150 free, and a 201 of another type.
    for (int n = 1; n <= 200; ++n)
        if (n != 150)
            dir.write((n % 2 ? "snap/Hero_" : "snap/HERO_") + std::to_string(n) +
                          (n % 3 ? ".png" : ".PNG"),
                      "x");
    fs::remove(dir.file("snap/Hero_149.png"));
    dir.write("snap/hero_149.Png", "x");
    dir.write("snap/Hero_201.bmp", "x");
    const Picture picture{2, 2, std::vector<uint8_t>(12, 0x80)};
    for (const char* name : {"IMAG0000.PNG", "IMAG0001.PNG", "IMAG0002.PNG"})
        ASSERT_EQ(savePicture(save + "/" + name, picture, PictureFormat::png,
                              platform::Durability::cached),
                  SavePictureResult::saved);

    const ScreenshotConversion result =
        convertNewScreenshots(save, snap, "Hero.smc", SnapImageType::png);

    EXPECT_EQ(result.converted, 3);
    for (const char* made : {"Hero_150.png", "Hero_201.png", "Hero_202.png"})
        EXPECT_TRUE(loadPictureFile(snap + "/" + made, PictureFormat::png)) << made;
    EXPECT_FALSE(fs::exists(snap + "/Hero_203.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(snap), fs::directory_iterator()),
              3000 + 2 + 199 + 1 + 3);
}

}  // namespace
}  // namespace qvr::test
