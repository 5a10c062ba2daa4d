#include "ui/game_list_box.h"

#include <gtest/gtest.h>

#include "ui/dialog_layout.h"

namespace qvr {
namespace {

// Whatever font the list has, it keeps to whole rows within the height the window gives it,
// as a list box of that height does.
TEST(GameListBox, ShrinksToWholeRowsForAnyFont) {
    const QRect place = dialogUnitRect(13, 174, 177, 97);
    for (int pixels = 8; pixels <= 20; ++pixels) {
        SCOPED_TRACE(pixels);
        GameListBox list;
        QFont font = dialogFont();
        font.setPixelSize(pixels);
        list.setFont(font);
        list.setGeometry(place);
        list.showWholeRowsOnly();
        for (int i = 0; i < 40; ++i) list.addItem(QString("game %1.smc").arg(i));
        list.show();

        const int row = list.rowHeight();
        ASSERT_GT(row, 0);
        EXPECT_EQ(list.sizeHintForRow(0), row);
        const int shown = list.viewport()->height();
        EXPECT_EQ(shown % row, 0);
        EXPECT_GT(shown, place.height() - 2 * list.frameWidth() - row);
        EXPECT_EQ(list.geometry().topLeft(), place.topLeft());
        EXPECT_LE(list.height(), place.height());
    }
}

}  // namespace
}  // namespace qvr
