// Loading and saving picture files: which format a name chooses, how the file is looked for,
// and what a save reports.
#include "imaging/picture_file.h"

#include <gtest/gtest.h>

#include "imaging/picture_fixtures.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::test {
namespace {

TEST(PictureFormatOf, NameChoosesTheFormat) {
    struct Case {
        const char* path;
        PictureFormat expected;
    } cases[] = {
        {"skin/main.bmp", PictureFormat::bmp},        {"skin/LOGO.Png", PictureFormat::png},
        {"skin/nosnap.pcx", PictureFormat::pcx},      {"skin/flip_up.jpg", PictureFormat::jpg},
        {"skin/main.gif", PictureFormat::png},         // the fallback
        {"skin/main.jpeg", PictureFormat::png},        // ".JPG" is not in ".JPEG"
        {"skin/main.jpg.bmp", PictureFormat::bmp},     // ".BMP" is tried first
        {"snaps.bmp/Game_1.png", PictureFormat::png},  // a folder's name does not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFormatOf(c.path, PictureFormat::png), c.expected) << c.path;
}

TEST(PicturePathFor, LastFourCharactersGiveWayToTheExtension) {
    EXPECT_EQ(picturePathFor("snap/Game_1.bmp", PictureFormat::jpg), "snap/Game_1.JPG");
    EXPECT_EQ(picturePathFor("skin/logo.gif", PictureFormat::pcx), "skin/logo.PCX");
    EXPECT_EQ(picturePathFor("ab", PictureFormat::bmp), ".BMP");
}

TEST(LoadPicture, FindsTheFileWhateverTheCaseOfItsName) {
    TestFolder folder;
    const Picture picture = patternPicture(5, 4);
    ASSERT_EQ(savePicture(folder.file("Hero_1.png"), picture, PictureFormat::png),
              SavePictureResult::saved);
    // The preview asks for the upper-case extension of the snapshot type.
    EXPECT_EQ(LoadPicture(folder.file("Hero_1.PNG"), PictureFormat::png), picture);
    // A skin picture found as "logo.*" with another extension is looked for as the snapshot type.
    EXPECT_EQ(LoadPicture(folder.file("hero_1.gif"), PictureFormat::png), picture);
    EXPECT_FALSE(LoadPicture(folder.file("Hero_1.png"), PictureFormat::bmp));
    EXPECT_FALSE(LoadPicture(folder.file("Hero_2.png"), PictureFormat::png));
}

TEST(LoadPicture, FileOfAnotherFormatIsNotDecoded) {
    TestFolder folder;
    ASSERT_EQ(savePicture(folder.file("a.bmp"), patternPicture(3, 3), PictureFormat::png),
              SavePictureResult::saved);
    EXPECT_FALSE(LoadPicture(folder.file("a.bmp"), PictureFormat::bmp));
}

TEST(SavePicture, EveryFormatWritesAFileThatLoads) {
    TestFolder folder;
    const Picture picture = gradientPicture(40, 30);
    for (PictureFormat format :
         {PictureFormat::bmp, PictureFormat::png, PictureFormat::pcx, PictureFormat::jpg}) {
        const std::string path = folder.file(std::string("shot") + pictureExtension(format));
        ASSERT_EQ(savePicture(path, picture, format), SavePictureResult::saved);
        std::optional<Picture> loaded = loadPictureFile(path, format);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->width, 40);
        EXPECT_EQ(loaded->height, 30);
    }
}

TEST(SavePicture, FailuresSayWhatFailedAndLeaveTheOldFile) {
    TestFolder folder;
    const std::string path = folder.write("shot.bmp", std::string("old"));
    EXPECT_EQ(savePicture(path, Picture{}, PictureFormat::bmp), SavePictureResult::notEncoded);
    EXPECT_EQ(
        savePicture(folder.file("missing/shot.bmp"), patternPicture(2, 2), PictureFormat::bmp),
        SavePictureResult::notWritten);
    EXPECT_EQ(folder.read("shot.bmp"), rgb({'o', 'l', 'd'}));
}

}  // namespace
}  // namespace qvr::test
