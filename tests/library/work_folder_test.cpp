// The scan's work folder: never a link, one of its own for every scan, a write it refuses
// fails the scan, and what killed scans left behind is removed.
#include "library/work_folder.h"

#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/game_database.h"
#include "library/scan_fixtures.h"
#include "platform/folder_handle.h"
#include "support/file_age.h"
#include "support/file_size_limit.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entriesOf(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A split set in a zip: its parts go through the work folder.
std::vector<Member> splitSet(uint32_t seed, size_t partSize = 2 * kMegabit) {
    return {{"GAME.1", romBytes(seed, 1, partSize)},
            {"GAME.2", romBytes(seed + 1, 1, partSize, true)}};
}

using WorkFolderScan = ScanTest;

TEST_F(WorkFolderScan, LinksUnderWorkFolderNamesAreNeverFollowed) {
    folder.write("precious/keep.txt", "mine");
    folder.write("precious/GAME.2", "not a part");
    // The name older scans used, and one shaped like a leftover of a killed scan.
    for (const char* name : {"save/qvrmulti", "save/qvrmulti.1-abcdef"}) {
        fs::create_directory_symlink(folder.file("precious"), folder.file(name));
        ASSERT_TRUE(makeOld(folder.file(name)));
    }
    ASSERT_TRUE(makeOld(folder.file("precious")));
    writeZip(rom("split.zip"), splitSet(1));
    scan();
    ASSERT_EQ(library().gameCount(), 1);
    EXPECT_EQ(game("split.zip")->imageSize, 2 * 2 * kMegabit);
    EXPECT_EQ(entriesOf(folder.file("precious")), (std::vector<std::string>{"GAME.2", "keep.txt"}));
    const auto kept = folder.read("precious/GAME.2");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "not a part");
    EXPECT_EQ(entriesOf(folder.file("save")),
              (std::vector<std::string>{"qvrmulti", "qvrmulti.1-abcdef"}));
}

// What a failed write means, whichever kind of set needed the work folder: the scan stops
// with the cause, the library and qvr.dat stay as they were, nothing is left behind.
class WriteFailure : public ScanTest {
protected:
    void SetUp() override {
        writeRom("old.smc", romBytes(100));
        ASSERT_EQ(scan().status, ScanStatus::completed);
        oldDatabase = folder.read("qvr.dat");
        messages.shown.clear();
        writeRom("after.smc", romBytes(101));
    }

    void expectFailedWith(const ScanResult& result, const std::string& cause) {
        EXPECT_EQ(result.status, ScanStatus::failed);
        EXPECT_NE(result.failure.find(cause), std::string::npos) << result.failure;
        EXPECT_NE(result.failure.find(folder.file("")), std::string::npos) << result.failure;
        EXPECT_FALSE(result.databaseSaved);
        EXPECT_EQ(folder.read("qvr.dat"), oldDatabase);
        EXPECT_EQ(fileNames(), std::vector<std::string>{"old.smc"});
        EXPECT_EQ(observer.handedOver, "old.smc");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], "Scan Error!: The scan stopped: " + result.failure +
                                         ".\nThe game list and qvr.dat are left as they were "
                                         "before the scan.");
        EXPECT_EQ(observer.events.back(), "scanFinished");
        EXPECT_FALSE(signals.BusyFlag);
    }

    std::vector<uint8_t> oldDatabase;
};

TEST_F(WriteFailure, RefusedWritesStopTheScan) {
    const auto parts = splitSet(1);
    for (const bool zipped : {true, false}) {
        SCOPED_TRACE(zipped ? "split set in a zip" : "numbered gzip set");
        fs::remove_all(folder.file("roms/set"));
        if (zipped) {
            writeZip(rom("set/split.zip"), parts);
        } else {
            writeRom("set/GAME.1z", gzipBytes(parts[0].data));
            writeRom("set/GAME.2z", gzipBytes(parts[1].data));
        }
        messages.shown.clear();
        ScanResult result;
        {
            FileSizeLimit limit(64 * 1024);  // each part is 256 KiB
            result = scan();
        }
        expectFailedWith(result, "File too large");
        EXPECT_TRUE(saveFolderEntries().empty());
    }
}

// A small disk that fills up, where the system lets a test mount one.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path) {
        fs::create_directories(path);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

TEST_F(WriteFailure, AFullDiskStopsTheScan) {
    SmallDisk disk(folder.file("small"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs the superuser";
    app.settings().saveDirectory = folder.file("small");
    writeZip(rom("split.zip"), splitSet(1, 4 * kMegabit));  // 1 MiB of parts
    expectFailedWith(scan(), "No space left on device");
    EXPECT_TRUE(entriesOf(folder.file("small")).empty());
}

class NoProgress : public ScanObserver {
    void setRange(int) override {}
    void setPosition(int) override {}
};

// The window and qvrtool, or two program folders, sharing one save folder.
TEST(WorkFolder, ConcurrentScansKeepTheirOwn) {
    TestFolder folder;
    constexpr int kSets = 8;
    for (int i = 0; i < kSets; ++i)
        writeZip(folder.file("roms/set" + std::to_string(i) + ".zip"), splitSet(uint32_t(i)));
    fs::create_directories(folder.file("save"));
    constexpr int kScans = 4;
    std::vector<ScanResult> results(kScans);
    {
        std::vector<std::jthread> scans;
        for (int s = 0; s < kScans; ++s)
            scans.emplace_back([&, s] {
                AppState app;
                app.programFolder = folder.file("home" + std::to_string(s));
                fs::create_directories(app.programFolder);
                app.settings().romPath = folder.file("roms");
                app.settings().saveDirectory = folder.file("save");
                SharedSignals signals;
                NoProgress progress;
                SilentMessages messages;
                results[size_t(s)] = runLibraryScan(app, signals, progress, messages, {1});
            });
    }
    for (const ScanResult& result : results) EXPECT_EQ(result.games, kSets);
    EXPECT_TRUE(entriesOf(folder.file("save")).empty());
}

TEST(WorkFolder, OnlyLeftoversOfKilledScansAreRemoved) {
    TestFolder folder;
    const std::string save = folder.file("save");
    auto leftover = [&](const std::string& name, bool old) {
        folder.write("save/" + name + "/GAME.2", "part");
        if (old) {
            ASSERT_TRUE(makeOld(folder.file("save/" + name)));
        }
    };
    leftover("qvrmulti.4242-aB3dE9", true);   // a killed scan's
    leftover("qvrmulti.4243-aB3dE9", false);  // a scan that has just begun
    leftover("qvrmulti.4244-aB3dE9", true);   // a running scan's, unchanged for long
    leftover("qvrmulti.keep", true);          // not a name a scan makes
    leftover("qvrmulti", true);
    const auto running = platform::FolderHandle::open(folder.file("save/qvrmulti.4244-aB3dE9"));
    ASSERT_TRUE(running && running->tryLock());

    removeStaleWorkFolders(save);
    EXPECT_EQ(entriesOf(save), (std::vector<std::string>{"qvrmulti", "qvrmulti.4243-aB3dE9",
                                                         "qvrmulti.4244-aB3dE9", "qvrmulti.keep"}));
    for (const auto& name : entriesOf(save))
        EXPECT_EQ(entriesOf(save + "/" + name), std::vector<std::string>{"GAME.2"}) << name;
}

TEST_F(WorkFolderScan, LeftoversGoBeforeAScan) {
    folder.write("save/qvrmulti.4242-aB3dE9/GAME.2", romBytes(1));
    ASSERT_TRUE(makeOld(folder.file("save/qvrmulti.4242-aB3dE9")));
    writeZip(rom("split.zip"), {{"GAME.1", romBytes(2)}});
    scan();
    EXPECT_EQ(game("split.zip")->imageSize, romBytes(2).size());
    EXPECT_TRUE(saveFolderEntries().empty());
}

}  // namespace
}  // namespace qvr::test
