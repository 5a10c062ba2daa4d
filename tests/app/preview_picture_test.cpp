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
    EXPECT_TRUE(preview.ShowsNoSnapshot);
    EXPECT_TRUE(preview.take(Picture{1, 1, {7, 0, 0}}));
    EXPECT_FALSE(preview.ShowsNoSnapshot);
    EXPECT_EQ(markOf(preview), 7);
}

TEST(PreviewPicture, TheSkinsNoSnapshotPictureComesFirstAndIsRebuiltOnlyWhenForced) {
    PreviewPicture preview;
    preview.setBuiltInNoSnapshot(pictureMarked(200));
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 200);

    // A new skin with "nosnap": a failed load changes nothing while the old one is shown...
    preview.setSkinNoSnapshot(pictureMarked(100));
    EXPECT_FALSE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 200);
    // ...unless the skin loader forces the rebuild.
    preview.ForceNoSnapshot = true;
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 100);

    // A skin without one: the built-in picture again.
    preview.setSkinNoSnapshot(nullptr);
    EXPECT_TRUE(preview.take(std::nullopt));
    EXPECT_EQ(markOf(preview), 200);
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
