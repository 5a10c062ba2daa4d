// The Compress button on the real window, headless.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "support/rom_image_builder.h"
#include "ui/compress_controller.h"
#include "window_with_games.h"

namespace qvr::test {
namespace {

using namespace main_ids;
namespace fs = std::filesystem;

// Adds helpers to the window fixture that press Compress and check a control's visibility by its
// identifier.
class CompressButton : public WindowWithGames {
protected:
    // The three listed games as raw images, with save files beside one and in the save folder.
    void SetUp() override {
        for (const char* name : {"A", "b", "c"})
            home.write(std::string("GAMES/") + name + ".smc",
                       RomImageBuilder().title(std::string("GAME ") + name).build());
        // c.srm sits beside its game. The test expects it packed into SAVE/c.zip and gone from
        // GAMES.
        home.write("GAMES/c.srm", std::string(300, 'c'));
        // b.zst already lies in the save folder. After compression SAVE/b.zip exists and b.zst is
        // gone.
        home.write("SAVE/b.zst", std::string(500, 'b'));
        // Lost matches no listed game, so it is expected to move into SAVE/qvr_unmatched rather
        // than be packed.
        home.write("SAVE/Lost.srm", std::string(100, 'L'));
    }
    void pressCompress() { findControl<QPushButton>(window.get(), kCompress)->click(); }
    // In Qt, isVisible is true only when the control and all its ancestors are shown.
    bool shown(int id) const { return findControl(window.get(), id)->isVisible(); }
};

TEST_F(CompressButton, PacksWhileTheWindowPaintsThenScansAgain) {
    start();
    bool progressShownMeanwhile = false, busyMeanwhile = false;
    // Runs at the first moment the compression lets the window process its events.
    QTimer::singleShot(0, window.get(), [&] {
        progressShownMeanwhile =
            shown(kCompressingCaption) && shown(kProgress) && !gameList()->isVisible();
        busyMeanwhile = window->sharedSignals().BusyFlag;
    });

    // The checks below rely on the press returning only after compression and the rescan have
    // finished.
    pressCompress();

    EXPECT_TRUE(progressShownMeanwhile);
    EXPECT_TRUE(busyMeanwhile);
    for (const char* file : {"GAMES/A.zip", "GAMES/b.zip", "GAMES/c.zip", "SAVE/b.zip",
                             "SAVE/c.zip", "SAVE/qvr_unmatched/Lost.srm"})
        EXPECT_TRUE(fs::exists(home.file(file))) << file;
    for (const char* file : {"GAMES/A.smc", "GAMES/c.srm", "SAVE/b.zst", "SAVE/Lost.srm"})
        EXPECT_FALSE(fs::exists(home.file(file))) << file;
    // The rescan lists the archives now.
    ASSERT_EQ(gameList()->count(), 3);
    EXPECT_EQ(gameList()->item(0)->text(), "A.zip");
    EXPECT_TRUE(gameList()->isVisible());
    EXPECT_FALSE(shown(kProgress));
    EXPECT_FALSE(shown(kCompressingCaption));
    // Focus goes back to the list once the busy state ends.
    EXPECT_TRUE(gameList()->hasFocus());
    EXPECT_FALSE(window->sharedSignals().BusyFlag);
    // The user is told what happened, and where the stray save file went.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Compress");
    const std::string& text = messages.shown[0].text;
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // these counts: three games, and the two save archives b.zip and c.zip.
    EXPECT_EQ(text.rfind("3 games packed, 2 save archives written: ", 0), 0u) << text;
    EXPECT_NE(text.find(" saved.\n1 file of no listed game moved to:\n\"" +
                        home.file("SAVE/qvr_unmatched") + "\""),
              std::string::npos)
        << text;
}

// compressionSummary is called with the save folder "/s", and the set-aside folder shown in the
// text is built under it.
TEST(CompressionSummary, SaysWhatWasDoneAndWhereFilesWent) {
    CompressionResult nothing;
    nothing.ran = true;
    CompressionResult packed = nothing;
    packed.archivesMade = 2;
    packed.romArchivesMade = 1;
    packed.bytesPacked = 3 * 1024 * 1024;
    // 3 MB packed into 1 MB gives the "2.00 MB saved" in the expected text.
    packed.bytesInArchives = 1024 * 1024;
    packed.filesSetAside = 2;
    CompressionResult bigger = nothing;  // tiny files grow in a zip: nothing is saved
    bigger.archivesMade = bigger.romArchivesMade = 2;
    bigger.bytesPacked = 100;
    // Archives larger than their input report 0 bytes saved rather than a negative figure.
    bigger.bytesInArchives = 300;
    const struct {
        CompressionResult result;
        std::string text;
    } cases[] = {
        {nothing, "Nothing needed compressing."},
        {packed,
         "1 game packed, 1 save archive written: 2.00 MB saved.\n2 save files of games that "
         "have a save archive already set aside in:\n\"/s/qvr_save_exists\""},
        {bigger, "2 games packed, 0 save archives written: 0 bytes saved."},
    };
    for (const auto& c : cases) EXPECT_EQ(compressionSummary(c.result, "/s"), c.text);
}

TEST_F(CompressButton, WhatWasNotCompressedIsToldInOneMessage) {
    // The link sits in the save folder under game b's name. Reading through it fails, so b's save
    // archive cannot be written.
    fs::create_symlink("/proc/self/mem", home.file("SAVE/b.cht"));  // reading it fails
    start();

    pressCompress();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Compress Error!");
    EXPECT_NE(messages.shown[0].text.find("\nb.smc (save files): a file could not be read"),
              std::string::npos)
        << messages.shown[0].text;
    // b's old save archive is kept when its new one fails, while b's game is still packed.
    EXPECT_TRUE(fs::exists(home.file("SAVE/b.zst")));
    EXPECT_TRUE(fs::exists(home.file("GAMES/b.zip")));
    EXPECT_TRUE(gameList()->hasFocus());
}

}  // namespace
}  // namespace qvr::test
