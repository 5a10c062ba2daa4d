#include "ui/about_dlg.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTest>

#include "ui/control_ids.h"

namespace qvr {
namespace {

// Receives the addresses the dialog hands to the desktop.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    OpenedAddresses() {
        QDesktopServices::setUrlHandler("https", this, "open");
        QDesktopServices::setUrlHandler("mailto", this, "open");
    }
    ~OpenedAddresses() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
    }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url.toString(); }
};

class AboutDlgTest : public ::testing::Test {
protected:
    AboutDlgTest() { dialog.show(); }
    QLabel* link(int id) { return findControl<QLabel>(&dialog, id); }
    void moveTo(int id) { QTest::mouseMove(&dialog, link(id)->geometry().center()); }
    bool waitForAddress() {
        return QTest::qWaitFor([this] { return !opened.urls.isEmpty(); }, 2000);
    }

    OpenedAddresses opened;
    CAboutDlg dialog;
};

TEST_F(AboutDlgTest, TheWebLinkJumpsFivePixelsThenOpensThePage) {
    const QPoint home = link(about_ids::kWebLink)->pos();
    moveTo(about_ids::kWebLink);
    EXPECT_EQ(dialog.cursor().shape(), Qt::BitmapCursor);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, link(about_ids::kWebLink)->geometry().center());
    EXPECT_EQ(link(about_ids::kWebLink)->pos(), home + QPoint(5, 5));
    EXPECT_TRUE(opened.urls.isEmpty());
    ASSERT_TRUE(waitForAddress());
    EXPECT_EQ(opened.urls, QStringList{"https://qvr.example.org"});
    EXPECT_EQ(link(about_ids::kWebLink)->pos(), home);
}

TEST_F(AboutDlgTest, TheMailLinkJumpsThreePixelsThenStartsAMail) {
    const QPoint home = link(about_ids::kMailLink)->pos();
    moveTo(about_ids::kWebLink);
    moveTo(about_ids::kMailLink);  // the hover follows the pointer
    QTest::mousePress(&dialog, Qt::LeftButton, {}, link(about_ids::kMailLink)->geometry().center());
    EXPECT_EQ(link(about_ids::kMailLink)->pos(), home + QPoint(3, 3));
    ASSERT_TRUE(waitForAddress());
    EXPECT_EQ(opened.urls, QStringList{"mailto:qvr@example.org?subject=QVR"});
    EXPECT_EQ(link(about_ids::kMailLink)->pos(), home);
}

TEST_F(AboutDlgTest, AClickAwayFromTheLinksDoesNothing) {
    moveTo(about_ids::kWebLink);
    QTest::mouseMove(&dialog, QPoint(2, 2));
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::qWait(200);
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace
}  // namespace qvr

#include "about_dlg_test.moc"
