// The snapshot preview as the window paints it: at the preview's rectangle inset by 2 pixels,
// moved 3 right and 1 down, clipped to the inset size and never scaled.
#include <QImage>

#include "ui/preview_controller.h"
#include "ui/program_art.h"
#include "window_with_games.h"

namespace qvr {
namespace {

// Every pixel tells where it is: red the column, green the row, blue a mark.
QImage patterned(QSize size, int mark) {
    // RGB888 stores the pattern without loss, so a grabbed pixel can be compared exactly; red and
    // green wrap at 256, so column 300 reads back as red 44.
    QImage picture(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, mark));
    return picture;
}

// The window is grabbed as RGB888, like the pattern. origin() is the painted snapshot's top-left:
// inset 2 on each side, then shifted 3 right and 1 down, so an area at (400, 100) paints from
// (405, 103).
class PreviewWindowTest : public test::WindowWithGames {
protected:
    QImage grabbed() const {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
    QPoint origin() const { return previewArea().topLeft() + QPoint(2 + 3, 2 + 1); }
    // adjusted() takes 2 off every side: a 260 x 240 area leaves a 256 x 236 inset.
    QSize inset() const { return previewArea().adjusted(2, 2, -2, -2).size(); }
};

TEST_F(PreviewWindowTest, ASnapshotIsPaintedAtTheInsetAtItsOwnSizeAndClipped) {
    struct Case {
        QSize size;
        QSize painted;
    };
    writeSnapshot("a_1.png", patterned({300, 240}, 77), "PNG");
    writeSnapshot("b_1.png", patterned({100, 50}, 99), "PNG");
    start();
    // The 300 x 240 snapshot is larger than the inset and is cut to it; the 100 x 50 one is
    // smaller and keeps its own size, unscaled.
    const Case cases[] = {{{300, 240}, inset()}, {{100, 50}, {100, 50}}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        // The cases are in the order of the list's rows, so row++ selects the game each case
        // expects.
        gameList()->setCurrentRow(row++);
        ASSERT_TRUE(waitForPreview(c.size));
        const QImage screen = grabbed();
        // The blue mark tells which snapshot was painted: 77 for the large one, 99 for the small.
        const int mark = c.size.width() == 300 ? 77 : 99;
        // last is the painted area's bottom-right pixel; with (last.x(), 0) the top-right corner
        // is checked too.
        const QPoint last(c.painted.width() - 1, c.painted.height() - 1);
        for (QPoint at : {QPoint(0, 0), QPoint(10, 20), last, QPoint(last.x(), 0)})
            EXPECT_EQ(screen.pixelColor(origin() + at), QColor(at.x() % 256, at.y() % 256, mark))
                << at.x() << "," << at.y();
        // Nothing of the picture beyond its clipped size.
        EXPECT_NE(screen.pixelColor(origin() + QPoint(last.x() + 1, 0)).blue(), mark);
        EXPECT_NE(screen.pixelColor(origin() + QPoint(0, last.y() + 1)).blue(), mark);
        EXPECT_NE(screen.pixelColor(origin() - QPoint(1, 0)).blue(), mark);
    }
}

TEST_F(PreviewWindowTest, AGameWithoutSnapshotsShowsTheProgramsOwnPicture) {
    start();  // A.smc has no snapshot
    ASSERT_TRUE(waitForPreview({kNoSnapshotWidth, kNoSnapshotHeight}));
    EXPECT_TRUE(window->findChild<PreviewController*>()->showsNoSnapshot());
    const Picture own = builtInNoSnapshotPicture();
    const QImage screen = grabbed();
    // Each point is checked against the built-in picture at the same offset from the origin.
    for (QPoint at : {QPoint(0, 0), QPoint(128, 111), QPoint(255, 222), QPoint(40, 200)}) {
        // row(y) gives row y's bytes; 3 * x steps to pixel x, read as red, green and blue.
        const uint8_t* pixel = own.row(size_t(at.y())) + 3 * at.x();
        EXPECT_EQ(screen.pixelColor(origin() + at), QColor(pixel[0], pixel[1], pixel[2]));
    }
}

TEST_F(PreviewWindowTest, AnotherSelectionShowsItsFirstSnapshotAtOnce) {
    // The slideshow delay is set so that the quick change after the key press comes from the new
    // selection, not from the slideshow's timer.
    config.settings.slideshowDelay = 30;
    config.settings.snapImageType = SnapImageType::bmp;
    writeSnapshot("A_1.bmp", patterned({64, 32}, 10), "BMP");
    // The extension in upper case still counts as a BMP snapshot.
    writeSnapshot("c_1.BMP", patterned({256, 223}, 30), "BMP");
    start();
    ASSERT_TRUE(waitForPreview({64, 32}));
    // End moves the selection to the list's last row.
    QTest::keyClick(gameList(), Qt::Key_End);
    ASSERT_TRUE(waitForPreview({256, 223}));
    // The pattern makes pixel (5, 6) red 5, green 6, with the second snapshot's blue mark 30.
    EXPECT_EQ(grabbed().pixelColor(origin() + QPoint(5, 6)), QColor(5, 6, 30));
}

}  // namespace
}  // namespace qvr
