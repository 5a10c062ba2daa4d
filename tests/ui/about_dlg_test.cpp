#include "ui/about_dlg.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include "ui/control_ids.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

// Receives the addresses the dialog hands to the desktop.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    OpenedAddresses() {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedAddresses() override {
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url.toString(); }
};

class AboutDlgTest : public ::testing::Test {
protected:
    AboutDlgTest() {
        dialog.show();
        webHome = link(about_ids::kWebLink)->pos();
    }
    QLabel* link(int id) { return findControl<QLabel>(&dialog, id); }
    void moveTo(int id) { QTest::mouseMove(&dialog, link(id)->geometry().center()); }
    bool waitForAddress() {
        return QTest::qWaitFor([this] { return !opened.urls.isEmpty(); }, test::kPatience);
    }

    OpenedAddresses opened;
    CAboutDlg dialog;
    QPoint webHome;
};

QString documentationFile(const char* name) {
    return QUrl::fromLocalFile(documentationFolder() + "/" + name).toString();
}

TEST_F(AboutDlgTest, TheWebLinkJumpsFivePixelsThenOpensTheManual) {
    const QPoint home = link(about_ids::kWebLink)->pos();
    moveTo(about_ids::kWebLink);
    EXPECT_EQ(dialog.cursor().shape(), Qt::BitmapCursor);
    QTest::mousePress(&dialog, Qt::LeftButton, {}, link(about_ids::kWebLink)->geometry().center());
    EXPECT_EQ(link(about_ids::kWebLink)->pos(), home + QPoint(5, 5));
    EXPECT_TRUE(opened.urls.isEmpty());
    ASSERT_TRUE(waitForAddress());
    EXPECT_EQ(opened.urls, QStringList{documentationFile("README.md")});
    EXPECT_EQ(link(about_ids::kWebLink)->pos(), home);
}

TEST_F(AboutDlgTest, TheMailLinkJumpsThreePixelsThenOpensTheGlossary) {
    const QPoint home = link(about_ids::kMailLink)->pos();
    moveTo(about_ids::kWebLink);
    moveTo(about_ids::kMailLink);  // the hover follows the pointer
    QTest::mousePress(&dialog, Qt::LeftButton, {}, link(about_ids::kMailLink)->geometry().center());
    EXPECT_EQ(link(about_ids::kMailLink)->pos(), home + QPoint(3, 3));
    ASSERT_TRUE(waitForAddress());
    EXPECT_EQ(opened.urls, QStringList{documentationFile("docs/glossary.md")});
    EXPECT_EQ(link(about_ids::kMailLink)->pos(), home);
}

// The pointer goes from the web link straight onto the credit line above it, as the window
// system delivers it: the credit line gets the move, the dialog none. The hover ends all the
// same, and a click on the line opens nothing.
TEST_F(AboutDlgTest, MovingFromALinkOntoACreditLineEndsTheHover) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWindow* window = dialog.windowHandle();
    QLabel* credit = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == "Everything QVR does is told in its manual:") credit = label;
    ASSERT_NE(credit, nullptr);

    // No button held over from an earlier test, and a start away from the link: a move is one
    // only where the pointer was not.
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(window, link(about_ids::kWebLink)->geometry().center());
    ASSERT_EQ(dialog.cursor().shape(), Qt::BitmapCursor);
    const QPoint onCredit = credit->geometry().center();
    QTest::mouseMove(window, onCredit);
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(window, Qt::LeftButton, {}, onCredit);
    QTest::qWait(200);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(link(about_ids::kWebLink)->pos(), webHome);
}

// What the dialog shows is true: this build's version, and links to pages that are there; no
// made-up address.
TEST_F(AboutDlgTest, ShowsTheVersionAndThePagesThatComeWithQvr) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("QVR v" QVR_VERSION)) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.join(" ").contains("example")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(documentationFolder() + "/README.md"));
    EXPECT_TRUE(QFileInfo::exists(documentationFolder() + "/docs/glossary.md"));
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
