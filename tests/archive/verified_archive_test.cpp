#include "archive/verified_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/folder_helpers.h"
#include "archive/zip_archive.h"
#include "archive/zip_fixtures.h"
#include "platform/file_system.h"
#include "support/small_disk.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::bytes;
using test::TestFolder;

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Random bytes do not deflate: the archive is as large as its files.
std::vector<uint8_t> incompressible(size_t size, unsigned seed) {
    std::vector<uint8_t> data(size);
    for (auto& byte : data) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    return data;
}

class VerifiedArchive : public ::testing::Test {
protected:
    std::vector<ArchiveMember> members(const std::vector<std::string>& names) const {
        std::vector<ArchiveMember> list;
        for (const auto& name : names) list.push_back({dir.file(name), name});
        return list;
    }
    TestFolder dir;
};

TEST_F(VerifiedArchive, PacksFilesOfAnySizeInOrderWithTheirTimesAndReplacesTheOldArchive) {
    const auto big = bytes(5 << 20, 3);  // several pieces of the streaming buffer
    dir.write("Hero.zst", big);
    dir.write("Hero.srm", "sram");
    dir.write("Hero.zip", "the old archive");
    auto list = members({"Hero.zst", "Hero.srm"});

    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);

    UnzipArchive zip(dir.file("Hero.zip"));
    ASSERT_EQ(zip.goToFirst(), 0);
    std::vector<uint8_t> data;
    EXPECT_EQ(zip.currentInfo()->name, "Hero.zst");
    EXPECT_EQ(zip.currentInfo()->dosDateTime, fileDosTime(dir.file("Hero.zst")));
    ASSERT_EQ(zip.readCurrent(data, uint64_t(1) << 30), 0);
    EXPECT_EQ(data, big);
    ASSERT_EQ(zip.goToNext(), 0);
    EXPECT_EQ(zip.currentInfo()->name, "Hero.srm");
    EXPECT_NE(zip.goToNext(), 0);
    EXPECT_EQ(list[0].size, big.size());
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.srm", "Hero.zip", "Hero.zst"}));
}

TEST_F(VerifiedArchive, AnUnreadableSourceLeavesTheOldArchiveAndNoTemporaryFile) {
    dir.write("Hero.srm", "sram");
    dir.write("Hero.zip", "the old archive");
    fs::create_directory(dir.file("Hero.dir"));
    for (const std::string bad : {"Hero.missing", "Hero.dir"}) {
        auto list = members({"Hero.srm", bad});
        EXPECT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list),
                  ArchiveWriteResult::sourceUnreadable)
            << bad;
    }
    const auto old = dir.read("Hero.zip");
    EXPECT_EQ(std::string(old.begin(), old.end()), "the old archive");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.dir", "Hero.srm", "Hero.zip"}));
}

TEST_F(VerifiedArchive, AFullDiskLeavesEverySourceAndTheOldArchiveWhole) {
    fs::create_directory(dir.file("save"));
    test::SmallDisk disk(dir.file("save"), 1 << 20);
    const auto old = incompressible(50 << 10, 1);
    dir.write("save/Hero.zip", old);
    dir.write("save/Hero.zst", incompressible(300 << 10, 2));
    dir.write("save/Hero.zs1", incompressible(300 << 10, 3));
    dir.write("save/Hero.zs2", incompressible(300 << 10, 4));
    disk.arm();
    std::vector<ArchiveMember> list;
    for (const char* name : {"Hero.zst", "Hero.zs1", "Hero.zs2"})
        list.push_back({dir.file(std::string("save/") + name), name});

    EXPECT_EQ(writeVerifiedArchive(dir.file("save/Hero.zip"), list),
              ArchiveWriteResult::writeFailed);

    EXPECT_EQ(dir.read("save/Hero.zip"), old);
    EXPECT_EQ(dir.read("save/Hero.zs2"), incompressible(300 << 10, 4));
    EXPECT_EQ(listing(dir.file("save")),
              (std::vector<std::string>{"Hero.zip", "Hero.zs1", "Hero.zs2", "Hero.zst"}));
}

TEST_F(VerifiedArchive, OnlySourcesUnchangedSincePackingAreDeleted) {
    dir.write("Hero.srm", "sram");
    platform::setReadOnly(dir.write("Hero.cht", "cheats"));
    dir.write("Hero.zst", "state");
    auto list = members({"Hero.srm", "Hero.cht", "Hero.zst"});
    ASSERT_EQ(writeVerifiedArchive(dir.file("Hero.zip"), list), ArchiveWriteResult::written);
    dir.write("Hero.zst", "a newer state");

    EXPECT_EQ(deletePackedSources(list), 2);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Hero.zip", "Hero.zst"}));
}

}  // namespace
}  // namespace qvr
