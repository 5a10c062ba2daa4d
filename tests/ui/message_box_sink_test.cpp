#include "ui/message_box_sink.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "ui_test_support.h"

namespace qvr {
namespace {

struct ShownBox {
    QString caption, text;
    QPoint centre;
    bool owned = false;
};

// Texts and caption as given; a box for a window that is not shown yet (the first run) opens in
// the middle of the screen, one for a shown window over that window.
TEST(MessageBoxSink, TheBoxOpensOverItsWindowOnlyWhileTheWindowIsShown) {
    QWidget owner;
    owner.setGeometry(0, 0, 300, 200);
    MessageBoxSink messages(&owner);
    ShownBox shown;
    auto answer = [&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = {box->windowTitle(), box->text(), box->frameGeometry().center(),
                 box->parentWidget() != nullptr};
        box->accept();
    };

    test::onNextModal(answer);
    messages.showMessage("This appears to be the first run.\nPlease configure the FE.",
                         "First run config");
    EXPECT_EQ(shown.caption, "First run config");
    EXPECT_EQ(shown.text, "This appears to be the first run.\nPlease configure the FE.");
    EXPECT_FALSE(shown.owned);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Qt allows for a frame it cannot know yet: up to 10 pixels across and 40 down.
    EXPECT_NEAR(shown.centre.x(), middle.x(), 20);
    EXPECT_NEAR(shown.centre.y(), middle.y(), 50);

    owner.show();
    test::onNextModal(answer);
    messages.showMessage("text", "caption");
    EXPECT_TRUE(shown.owned);
}

}  // namespace
}  // namespace qvr
