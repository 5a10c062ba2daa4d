// qvrtool compress, run as a script would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/game_database.h"
#include "app/settings_file.h"
#include "archive/zip_archive.h"
#include "model/user_interaction.h"
#include "support/rom_image_builder.h"
#include "support/small_disk.h"
#include "tool/tool_process.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

// Every entry below a folder with its size, time and bytes: what a dry run must leave alone.
std::map<std::string, std::string> treeListing(const std::string& root) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Every entry, folders included, records its write time, so any touched entry shows as a
        // difference.
        const auto time = fs::last_write_time(entry.path()).time_since_epoch().count();
        std::string line = std::to_string(time);
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // For regular files the size and full content are added, so a rewritten or resized
            // file also differs.
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::string(std::istreambuf_iterator<char>(in), {});
        }
        // Keys are relative to root, so two listings of the same tree compare equal.
        listing[fs::relative(entry.path(), root).string()] = line;
    }
    return listing;
}

class CompressTool : public ::testing::Test {
protected:
    // A program folder whose qvr.dat lists the raw Hero.smc; a save beside it, a state and
    // save data of no game in the save folder.
    void SetUp() override {
        // home holds qvr.cfg and qvr.dat, games is the ROM path and save the save directory.
        for (const char* name : {"home", "games", "save"}) fs::create_directory(tree.file(name));
        tree.write("games/Hero.smc", RomImageBuilder().title("HERO").build());
        // Hero.srm lies beside the image in games; Hero.zst and Lost.srm lie in save, and Lost
        // matches no listed game.
        tree.write("games/Hero.srm", std::string(2048, 'S'));
        tree.write("save/Hero.zst", std::string(4096, 'Z'));
        tree.write("save/Lost.srm", std::string(100, 'L'));
        SettingsFileContents config;
        // First-run defaults fill every other setting; only the two folders point into the tree.
        applyFirstRunDefaults(home(), config);
        config.settings.romPath = tree.file("games");
        config.settings.saveDirectory = tree.file("save");
        ASSERT_TRUE(writeSettings(tree.file("home/qvr.cfg"), config, 0).ok());
        GameLibrary library;
        auto game = std::make_unique<RomInfo>();
        game->fileName = "Hero.smc";
        game->header.country = 1;
        library.games.push_back(std::move(game));
        // Only Hero.smc is listed, so the tool has one game to pack.
        ASSERT_TRUE(saveLibrary(tree.file("home/qvr.dat"), library, config.defaultOptions).ok());
    }
    std::string home() const { return tree.file("home"); }
    ToolProcess compress(std::vector<std::string> arguments) const {
        // The subcommand goes first, ahead of whatever options the test passes.
        arguments.insert(arguments.begin(), "compress");
        return runQvrtool(output, arguments);
    }

    TestFolder tree;
    TestFolder output;  // the tool's own output stays out of the tree
};

TEST_F(CompressTool, ADryRunShowsThePlanAndChangesNoByte) {
    const auto before = treeListing(tree.path());

    const ToolProcess run = compress({"--dry-run", "--home", home()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(treeListing(tree.path()), before);
    const std::string games = tree.file("games"), save = tree.file("save");
    // The raw image of 1048576 bytes gets its own archive in games, while its two save files, from
    // games and from save, share save/Hero.zip.
    EXPECT_NE(run.out.find("archive " + games + "/Hero.zip\n  Hero.smc (1048576 bytes)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("archive " + save +
                           "/Hero.zip\n  Hero.srm (2048 bytes)\n  Hero.zst (4096 bytes)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("unmatched " + save + "/Lost.srm -> " + save + "/qvr_unmatched/Lost.srm\n"),
        std::string::npos)
        << run.out;
    // 1048576 + 2048 + 4096 = 1054720 bytes in 3 files over 2 archives.
    EXPECT_NE(run.out.find("dry run: 2 archives of 3 files, 1054720 bytes -> about "),
              std::string::npos)
        << run.out;
    // The text between "about " and " bytes" is left unmatched, so the estimated size may be any
    // value.
    EXPECT_NE(run.out.find(" bytes; 0 files set aside, 1 moved to qvr_unmatched\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CompressTool, PacksMovesAndScansTheLibraryAgain) {
    const ToolProcess run = compress({"--home", home()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind from position 0 matches only at the start, so the output must open with this summary.
    EXPECT_EQ(run.out.rfind("2 archives made (3 files, 1054720 bytes -> ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("0 files set aside, 1 moved to qvr_unmatched, 0 not done, "),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(tree.file("games/Hero.smc")));
    EXPECT_TRUE(fs::exists(tree.file("save/Hero.zip")));
    EXPECT_TRUE(fs::exists(tree.file("save/qvr_unmatched/Lost.srm")));
    GameLibrary library;
    ASSERT_EQ(readLibraryFile(tree.file("home/qvr.dat"), library, false),
              LibraryLoadResult::loaded);
    // The closing scan rewrote the entry: still one game, now listed as the archive and flagged
    // compressed.
    ASSERT_EQ(library.gameCount(), 1);
    EXPECT_EQ(library.games[0]->fileName, "Hero.zip");
    EXPECT_EQ(library.games[0]->isCompressed, 1);
}

TEST_F(CompressTool, ExitCodesSayWhatWentWrong) {
    // Bad arguments give 2, whether an unknown option or --home with no folder after it.
    EXPECT_EQ(compress({"--bogus"}).exitCode, 2);
    EXPECT_EQ(compress({"--home"}).exitCode, 2);
    EXPECT_EQ(compress({"--home", tree.file("save")}).exitCode, 3);  // no qvr.dat there

    // A save file that cannot be read: that archive is not made, its files stay, exit code 1.
    fs::create_symlink("/proc/self/mem", tree.file("save/Hero.cht"));
    // The link makes Hero.cht a save of Hero whose reading fails, so the save archive for Hero
    // cannot be made.
    const ToolProcess run = compress({"--home", home()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("qvrtool compress: not compressed or moved: Hero.smc (save files): a "
                           "file could not be read\n"),
              std::string::npos)
        << run.err;
    // Both save files stay where they were, yet games/Hero.zip is still made: only the save
    // archive is given up.
    EXPECT_TRUE(fs::exists(tree.file("games/Hero.srm")));
    EXPECT_TRUE(fs::exists(tree.file("save/Hero.zst")));
    EXPECT_TRUE(fs::exists(tree.file("games/Hero.zip")));
}

// The closing scan cannot run to its end when the save folder (where it joins the parts of a
// split image held in an archive) is full: the message gives that cause, never "unknown error".
TEST_F(CompressTool, AClosingScanThatFailsGivesItsCause) {
    {
        // One image cut into two halves, Split.1 and Split.2, which the closing scan joins in the
        // save folder.
        ZipWriter zip(tree.file("games/Split.zip"));
        const auto rom = RomImageBuilder().title("SPLIT").build();
        const size_t half = rom.size() / 2;
        ASSERT_TRUE(zip.addEntry("Split.1", rom.data(), half, 0));
        ASSERT_TRUE(zip.addEntry("Split.2", rom.data() + half, rom.size() - half, 0));
        ASSERT_TRUE(zip.close().ok());
    }
    // save is emptied and made again so the tmpfs mounts over an empty folder, as SmallDisk
    // requires.
    fs::remove_all(tree.file("save"));
    fs::create_directory(tree.file("save"));
    // 64 << 10 is 65536 bytes; leaveFree(0) then fills it until no page is free.
    SmallDisk disk(tree.file("save"), 64 << 10);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    disk.leaveFree(0);

    const ToolProcess run = compress({"--home", home()});

    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.err.find("unknown error"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("qvrtool compress: the library could not be scanned again, so \"" +
                           tree.file("home/qvr.dat") + "\" still lists the games as before: "),
              std::string::npos)
        << run.err;
    // The cause appears as the system's text for a full disk, ending the message.
    EXPECT_NE(run.err.find("No space left on device\n"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qvr::test
