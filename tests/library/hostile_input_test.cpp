// Damaged and hostile ROM trees: every scan must end, allocate nothing outrageous, and turn
// each bad file into a skipped file or a side-list entry.
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "library/scan_fixtures.h"
#include "library/split_image.h"

namespace qvr::test {
namespace {

using HostileInput = ScanTest;

TEST_F(HostileInput, LinkLoopsAndSpecialFilesEndTheScan) {
    writeRom("game.smc", romBytes(1));
    std::filesystem::create_directory_symlink(folder.file("roms"), rom("loop"));
    std::filesystem::create_symlink(rom("self.smc"), rom("self.smc"));
    ASSERT_EQ(::mkfifo(rom("fifo.smc").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(rom("fifo.zip").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(rom("fifo.smz").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(rom("fifo.1").c_str(), 0600), 0);
    scan();
    EXPECT_EQ(fileNames(), std::vector<std::string>{"game.smc"});
    EXPECT_TRUE(library().zipsWithErrors.empty());
}

TEST_F(HostileInput, UnreadableFilesAndFoldersAreSkipped) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    writeRom("locked.smc", romBytes(1));
    writeRom("closed/inner.smc", romBytes(2));
    writeRom("game.smc", romBytes(3));
    std::filesystem::permissions(rom("locked.smc"), std::filesystem::perms::none);
    std::filesystem::permissions(rom("closed"), std::filesystem::perms::none);
    scan();
    EXPECT_EQ(fileNames(), std::vector<std::string>{"game.smc"});
    std::filesystem::permissions(rom("closed"), std::filesystem::perms::owner_all);
}

TEST_F(HostileInput, EmptySetsAreAnalysedLikeAnyImage) {
    writeRom("EMPTY.1", {});
    writeRom("EMPTY.2", {});
    writeZip(rom("empty.zip"), {{"GAME.1", {}}, {"GAME.2", {}}});
    writeRom("NOTHING.1Z", gzipBytes({}));
    writeRom("NOTHING.2Z", gzipBytes({}));
    scan();
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"NOTHING.1Z", "empty.zip", "EMPTY.1"}));
    for (const auto& g : library().games) EXPECT_EQ(g->imageSize, 0u) << g->fileName;
    EXPECT_TRUE(library().zipsWithoutRoms.empty());
    EXPECT_TRUE(library().zipsWithErrors.empty());
}

// A limit is fine, but what it refuses is listed, never dropped without a trace.
TEST_F(HostileInput, SetsRefusedByALimitAreListed) {
    writeRom("huge.smc", {});
    std::filesystem::resize_file(rom("huge.smc"), kMaxImageSize + 1);
    writeRom("HUGE.1", {});
    writeRom("HUGE.2", {});
    std::filesystem::resize_file(rom("HUGE.1"), kMaxImageSize / 2);
    std::filesystem::resize_file(rom("HUGE.2"), kMaxImageSize / 2 + 1024);
    const int tooMany = kMaxSplitParts + 1;
    std::vector<Member> parts;
    for (int n = 1; n <= tooMany; ++n) {
        const std::vector<uint8_t> part(1024, uint8_t(n));
        writeRom("MANY." + std::to_string(n), part);
        writeRom("LOTS." + std::to_string(n) + "z", gzipBytes(part));
        parts.push_back({"PARTS." + std::to_string(n), part});
    }
    writeZip(rom("parts.zip"), parts);
    writeRom("game.smc", romBytes(1));
    scan();
    EXPECT_EQ(fileNames(), std::vector<std::string>{"game.smc"});
    const std::vector<SideListNode> refused = {{rom("HUGE.1"), UNZ_INTERNALERROR, 0},
                                               {rom("LOTS.1z"), UNZ_INTERNALERROR, 0},
                                               {rom("MANY.1"), UNZ_INTERNALERROR, 0},
                                               {rom("huge.smc"), UNZ_INTERNALERROR, 0},
                                               {rom("parts.zip"), UNZ_INTERNALERROR, 0}};
    EXPECT_EQ(byPath(library().zipsWithErrors), refused);
}

TEST_F(HostileInput, ZipMembersBeyondTheLimitsAreErrorsNotAllocations) {
    // Declares 3 GB.
    writeForgedZip(rom("declared.zip"), {{"GAME.SMC", romBytes(1), 0, 3ull << 30, 0}});
    // A real bomb: 40 MB of zeros in a few kilobytes.
    const std::vector<uint8_t> zeros(40u << 20, 0);
    writeForgedZip(rom("bomb.zip"),
                   {{"GAME.SMC", rawDeflate(zeros), Z_DEFLATED, zeros.size(), imageCrcOf(zeros)}});
    // Declares a small size but inflates to far more: only the declared size is read, and the
    // CRC-32 of the whole cannot match it.
    writeForgedZip(rom("liar.zip"),
                   {{"GAME.SMC", rawDeflate(zeros), Z_DEFLATED, 1u << 20, imageCrcOf(zeros)}});
    scan();
    EXPECT_EQ(library().gameCount(), 0);
    EXPECT_EQ(byPath(library().zipsWithErrors),
              (std::vector<SideListNode>{{rom("bomb.zip"), UNZ_INTERNALERROR, 0},
                                         {rom("declared.zip"), UNZ_INTERNALERROR, 0},
                                         {rom("liar.zip"), UNZ_CRCERROR, 0}}));
}

TEST_F(HostileInput, MembersEndingShortAreErrors) {
    const auto image = romBytes(1);
    writeForgedZip(rom("short.zip"),
                   {{"GAME.SMC", image, 0, image.size() + 4096, imageCrcOf(image)}});
    // Inside a split set a bad part loses the set but not the walk.
    writeForgedZip(rom("set.zip"), {{"GAME.1", image, 0, image.size(), imageCrcOf(image)},
                                    {"GAME.2", image, 0, image.size(), imageCrcOf(image) ^ 1u},
                                    {"OTHER.SMC", image, 0, image.size(), imageCrcOf(image)}});
    scan();
    EXPECT_EQ(library().gameCount(), 0);
    ASSERT_EQ(library().zipsWithErrors.size(), 2u);
    const auto errors = byPath(library().zipsWithErrors);
    EXPECT_EQ(errors[0].path, rom("set.zip"));
    EXPECT_EQ(errors[0].value, UNZ_CRCERROR);
    EXPECT_EQ(errors[1].path, rom("short.zip"));
    EXPECT_NE(errors[1].value, 0);
    // The lost set is also an archive without a ROM; the short member is not.
    EXPECT_EQ(byPath(library().zipsWithoutRoms),
              (std::vector<SideListNode>{{rom("set.zip"), 0, 0}}));
}

TEST_F(HostileInput, FilesVanishingDuringTheScan) {
    options.threads = 1;  // threads would have read them before they vanish
    writeRom("a.smc", romBytes(1));
    writeRom("b.smc", romBytes(2));
    writeRom("c.zip", {});
    writeRom("d.smz", gzipBytes(romBytes(3)));
    // The first file examined takes the others with it.
    observer.onKeepAlive = [&] {
        if (observer.lastPosition != 1) return;
        for (const char* name : {"a.smc", "b.smc", "c.zip"}) std::filesystem::remove(rom(name));
    };
    scan();
    EXPECT_EQ(fileNames(), std::vector<std::string>{"d.smz"});
    // An archive that cannot be opened is recorded as such.
    EXPECT_EQ(library().zipsWithErrors, (std::vector<SideListNode>{{rom("c.zip"), 200, 0}}));
}

}  // namespace
}  // namespace qvr::test
