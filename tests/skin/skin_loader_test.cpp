/*
 * Checks loadSkin on a temporary skin folder: a skin exists only when SKIN.DAT does, its texts
 * replace the default tool tips key by key, each picture is found whatever the case of its name or
 * extension, and COLOURS.DAT yields a scheme only at one exact length. The last test checks that
 * writeColoursFile overwrites the file under the case it already has.
 */
#include "skin/skin_loader.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "skin/colours_file.h"
#include "support/skin_builder.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::solidPicture;
using test::TestFolder;

// The picture's bytes in the given format, taken from encodePicture's result, so each fixture file
// holds a real encoding.
std::vector<uint8_t> encoded(const Picture& picture, PictureFormat format) {
    return encodePicture(picture, format).value();
}

TEST(SkinLoader, FindsEachPictureInAnyCaseAndFormat) {
    TestFolder work;
    // A mixed-case name and a CRLF line: the SCAN key sets the text read back at toolTips[3],
    // while keys that are not set keep their default texts.
    work.write("Skin.Dat", std::string("SCAN = \"Find games\"\r\n"));
    const Picture red = solidPicture(4, 3, {255, 0, 0});
    work.write("MAIN.BMP", encoded(red, PictureFormat::bmp));
    work.write("scan_up.Png", encoded(red, PictureFormat::png));
    work.write("scan_down.pcx", encoded(red, PictureFormat::pcx));
    // JPEG is lossy, so the logo is checked below only by its width rather than compared pixel for
    // pixel.
    work.write("logo.JPG", encoded(solidPicture(16, 16, {0, 0, 0}), PictureFormat::jpg));
    // Another extension: looked for under the snapshot type's extension instead.
    work.write("nosnap.gif", std::string("GIF89a"));
    // The snapshot format passed to loadSkin is PCX, so this file, not the GIF, supplies the
    // nosnap picture.
    work.write("nosnap.PCX", encoded(solidPicture(2, 2, {1, 2, 3}), PictureFormat::pcx));
    // A picture whose file is there but does not decode.
    work.write("flip_up.png", std::string("not a picture"));

    const auto skin = loadSkin(work.path(), PictureFormat::pcx);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->toolTips[3], "Find games");
    EXPECT_EQ(skin->toolTips[0], kSkinToolTipKeys[0].defaultText);
    const SkinPictures& p = skin->pictures;
    EXPECT_EQ(p[SkinPictureId::main].picture, red);
    EXPECT_EQ(p[SkinPictureId::scanUp].picture, red);
    EXPECT_EQ(p[SkinPictureId::scanDown].picture, red);
    ASSERT_TRUE(p[SkinPictureId::logo].picture);
    EXPECT_EQ(p[SkinPictureId::logo].picture->width, 16);
    EXPECT_EQ(p[SkinPictureId::nosnap].picture, solidPicture(2, 2, {1, 2, 3}));
    // fileFound tells a present but undecodable file (flip_up.png) apart from a missing one, for
    // which both fileFound and picture are false.
    EXPECT_TRUE(p[SkinPictureId::flipUp].fileFound);
    EXPECT_FALSE(p[SkinPictureId::flipUp].picture);
    EXPECT_FALSE(p[SkinPictureId::flipDown].fileFound);
    EXPECT_FALSE(p[SkinPictureId::randomUp].fileFound);
    EXPECT_FALSE(skin->coloursFileFound);
}

TEST(SkinLoader, WithoutSkinDatThereIsNoSkin) {
    TestFolder work;
    work.write("main.png", encoded(solidPicture(2, 2, {1, 1, 1}), PictureFormat::png));
    work.write(kColoursFileName, std::vector<uint8_t>(54, 7));
    EXPECT_FALSE(loadSkin(work.path(), PictureFormat::png));
    // A path that does not exist also gives no skin.
    EXPECT_FALSE(loadSkin(work.file("missing"), PictureFormat::png));
}

TEST(SkinLoader, ColoursDatHoldsExactlyOneScheme) {
    TestFolder work;
    work.write("SKIN.DAT", std::string());
    const ColourScheme scheme = test::countingScheme(10);
    work.write("COLOURS.DAT", std::vector<uint8_t>(scheme.bytes.begin(), scheme.bytes.end()));
    auto skin = loadSkin(work.path(), PictureFormat::png);
    ASSERT_TRUE(skin);
    EXPECT_TRUE(skin->coloursFileFound);
    EXPECT_EQ(skin->colours, scheme);

    // A file of another length is found, but gives no scheme.
    work.write("COLOURS.DAT", std::vector<uint8_t>(53, 1));
    skin = loadSkin(work.path(), PictureFormat::png);
    EXPECT_TRUE(skin->coloursFileFound);
    EXPECT_FALSE(skin->colours);
}

TEST(ColoursFile, WritingReplacesTheSkinsFileWhateverItsCase) {
    TestFolder work;
    work.write("Colours.DAT", std::vector<uint8_t>(54, 1));
    const ColourScheme scheme = test::countingScheme(3);
    EXPECT_EQ(writeColoursFile(work.path(), scheme), ColoursFileResult::written);
    EXPECT_EQ(readColoursFile(work.file("Colours.DAT")), scheme);
    EXPECT_FALSE(platform::fileExists(work.file("colours.dat")));
    EXPECT_EQ(writeColoursFile(work.file("missing"), scheme), ColoursFileResult::notCreated);
}

}  // namespace
}  // namespace qvr
