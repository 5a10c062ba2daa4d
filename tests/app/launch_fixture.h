#pragma once
// A whole launch in a temporary folder: a program folder, a ROM folder with games, a save and
// a snapshot folder, and the stand-in emulator with its two settings files in a folder of its
// own. The stand-in does what QVR_STANDIN_ACTIONS asks (see tools/standin_emulator.cpp).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/launch_game.h"
#include "app/save_data_watcher.h"
#include "archive/zip_archive.h"
#include "emulator/emulator_build_detection.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_fixtures.h"
#include "emulator/emulator_runner.h"
#include "platform/file_system.h"
#include "support/scoped_environment.h"
#include "support/standin_record.h"
#include "support/test_folder.h"

namespace qvr::test {

// The GUI settings file holds every byte QVR reads and writes.
inline constexpr size_t kGuiSettingsSize = 13200;
// 2003-05-06 07:08:10: save archives of the fixtures are older than any file written now.
inline constexpr uint32_t kOldDosTime = (23u << 9 | 5u << 5 | 6u) << 16 | (7u << 11 | 8u << 5 | 5u);

using ZipContents = std::map<std::string, std::string>;

// Stamps every entry with kOldDosTime; an ASSERT here only ends this function, so a failure is
// reported but the calling test keeps running.
inline void writeZip(const std::string& path, const ZipContents& entries) {
    ZipWriter zip(path);
    for (const auto& [name, data] : entries)
        ASSERT_TRUE(zip.addEntry(name, data.data(), data.size(), kOldDosTime));
    ASSERT_TRUE(zip.close().ok());
}

// Gives an empty map when the archive cannot be opened or has no first entry; each entry is read
// with a cap of 1 GiB.
inline ZipContents readZip(const std::string& path) {
    ZipContents entries;
    UnzipArchive zip(path);
    if (!zip.isOpen() || !zip.goToFirst().ok()) return entries;
    std::vector<uint8_t> data;
    do {
        const auto info = zip.currentInfo();
        EXPECT_TRUE(zip.readCurrent(data, uint64_t(1) << 30).ok()) << info->name;
        entries[info->name] = std::string(data.begin(), data.end());
    } while (zip.goToNext().ok());
    return entries;
}

// What the stand-in writes as its k-th save state of a run.
inline std::string standinState(int k, const std::string& stem) {
    return "QVR stand-in state " + std::to_string(k) + " of " + stem + "\n";
}

// Counts keepAlive calls so that a test can check the wait loop kept the window alive during the
// run.
class CountingWaiter : public LaunchWaiter {
public:
    void keepAlive() override { ++calls; }
    int calls = 0;
};

// The watcher's result is the default one when its wait returns nothing.
struct Launched {
    LaunchResult result;
    SaveWatchResult watched;
};

class LaunchFixture : public ::testing::Test {
protected:
    // Snapshots default to PNG; tests that want another format change the setting after
    // construction.
    explicit LaunchFixture(EmulatorBuild build = EmulatorBuild::dos) {
        for (const char* folder : {"home", "emu", "games", "save", "snap"})
            std::filesystem::create_directory(dir.file(folder));
        FrontendSettings& s = app.settings();
        app.programFolder = dir.file("home");
        s.romPath = dir.file("games");
        s.saveDirectory = dir.file("save");
        s.snapshotPath = dir.file("snap");
        s.snapImageType = SnapImageType::png;
        installEmulator(build);
    }

    // Tests may call this again to switch builds: the executable is overwritten, and the settings
    // files of both builds can then sit side by side in emu.
    void installEmulator(EmulatorBuild build) {
        const bool windows = build == EmulatorBuild::windows;
        const std::string exe = dir.file(windows ? "emu/ZSNESW.EXE" : "emu/ZSNES.EXE");
        std::filesystem::copy_file(standinPath(windows ? "win/ZSNESW.EXE" : "dos/ZSNES.EXE"), exe,
                                   std::filesystem::copy_options::overwrite_existing);
        dir.write(windows ? "emu/zsnesw.cfg" : "emu/zsnes.cfg",
                  "; stand-in settings\r\nFRAMESKIP = 0\r\nSOUND = 1\r\nSAVEDIRECTORY = " + save() +
                      "\r\n");
        dir.write(windows ? "emu/zguicfgw.dat" : "emu/zguicfg.dat",
                  std::vector<uint8_t>(kGuiSettingsSize, 0));
        app.settings().emulatorExe = exe;
        app.emulator = detectEmulator(exe);
        // As start-up does: the general options are what the emulator's files hold.
        app.defaultOptions() = GameOptions{};
        readEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(), messages);
    }

    // The ROM is 1024 bytes; the returned reference stays valid as games are added, because each
    // game lives behind its own unique_ptr.
    RomInfo& addGame(const std::string& fileName, const std::string& subfolder = "") {
        dir.write("games/" + (subfolder.empty() ? "" : subfolder + "/") + fileName,
                  std::string(1024, 'R'));
        auto game = std::make_unique<RomInfo>();
        game->fileName = fileName;
        game->subfolder = subfolder;
        app.library.games.push_back(std::move(game));
        return *app.library.games.back();
    }

    Launched launch(RomInfo* game, const std::string& actions) {
        const ScopedEnvironment standin(
            {{"QVR_STANDIN_ACTIONS", actions}, {"QVR_STANDIN_RECORD", dir.file("record.txt")}});
        SaveDataWatcher watcher(signals);
        const auto runner = makeEmulatorRunner(app.emulator, app.programFolder);
        Launched launched;
        launched.result =
            launchGame(app, signals, {game ? 0 : -1, game}, {messages, *runner, waiter, watcher});
        // The watcher is waited on after launchGame returns, so the packing that follows a run is
        // part of the result.
        launched.watched = watcher.wait().value_or(SaveWatchResult{});
        return launched;
    }

    std::string save() const { return dir.file("save"); }
    std::string saveFile(const std::string& name) const { return dir.file("save/" + name); }
    std::string readText(const std::string& path) const {
        const auto bytes = platform::readWholeFile(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Shared by all launches in one test.
    TestFolder dir;
    AppState app;
    SharedSignals signals;
    RecordingMessages messages;
    CountingWaiter waiter;
};

}  // namespace qvr::test
