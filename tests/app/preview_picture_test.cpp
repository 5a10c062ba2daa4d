#include "app/preview_picture.h"

#include <gtest/gtest.h>

#include "app/snapshot_files.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

std::shared_ptr<const Picture> pictureMarked(uint8_t mark) {
    return std::make_shared<const Picture>(Picture{1, 1, {mark, 0, 0}});
}

int markOf(const PreviewPicture& preview) {
    return preview.picture() ? preview.picture()->pixels[0] : -1;
}

TEST(PreviewPicture, ASnapshotReplacesWhateverIsShown) {
    PreviewPicture preview;
    preview.setBuiltInNoSnapshot(pictureMarked(200));
    EXPECT_EQ(preview.picture(), nullptr);
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_TRUE(preview.showsNoSnapshot());
    EXPECT_TRUE(preview.take(Picture{1, 1, {7, 0, 0}}));
    EXPECT_FALSE(preview.showsNoSnapshot());
    EXPECT_EQ(markOf(preview), 7);
}

TEST(PreviewPicture, TheSkinsNoSnapshotPictureComesFirstAndReplacesAShownOneAtOnce) {
    PreviewPicture preview;
    preview.setBuiltInNoSnapshot(pictureMarked(200));
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 200);

    // A failed load changes nothing while the no-snapshot picture is shown...
    EXPECT_FALSE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 200);
    // ...but a new skin's "nosnap" rebuilds it at once.
    EXPECT_TRUE(preview.setSkinNoSnapshot(pictureMarked(100)));
    EXPECT_EQ(markOf(preview), 100);
    EXPECT_FALSE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 100);

    // A skin without one: the built-in picture again.
    EXPECT_TRUE(preview.setSkinNoSnapshot(nullptr));
    EXPECT_EQ(markOf(preview), 200);

    // While a snapshot is shown a new skin's picture waits for the next failed load.
    EXPECT_TRUE(preview.take(Picture{1, 1, {7, 0, 0}}));
    EXPECT_FALSE(preview.setSkinNoSnapshot(pictureMarked(100)));
    EXPECT_EQ(markOf(preview), 7);
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 100);
}

TEST(DiskSnapshotFiles, FindsSnapshotsWithoutRegardToCase) {
    test::TestFolder snap;
    snap.write("hero_1.png", std::string("x"));
    snap.write("Hero_2.PNG/inside", std::string("a folder, not a snapshot"));
    DiskSnapshotFiles files;
    EXPECT_TRUE(files.canOpen(snap.file("HERO_1.PNG")));
    EXPECT_FALSE(files.canOpen(snap.file("Hero_2.PNG")));
    EXPECT_FALSE(files.canOpen(snap.file("Hero_3.PNG")));
    EXPECT_FALSE(files.canOpen(snap.file("missing/Hero_1.PNG")));
}

}  // namespace
}  // namespace qvr
