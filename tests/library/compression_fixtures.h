#pragma once
// Libraries built in code for the compression tests, and the check that no byte was lost: every
// file that was there before is afterwards where it was, an entry of an archive, or a file in a
// set-aside folder, with the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "archive/zip_archive.h"
#include "library/compression_names.h"
#include "library/game_list.h"
#include "library/library_compression.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::test {

using Bytes = std::vector<uint8_t>;
// Regular files below a folder (links are not followed), by path relative to it.
using Tree = std::map<std::string, Bytes>;

inline Tree snapshot(const std::string& root) {
    Tree tree;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (!it->is_regular_file() || it->is_symlink()) continue;
        auto data = platform::readWholeFile(it->path().string());
        tree[fs::relative(it->path(), root).string()] = data.value_or(Bytes{});
    }
    return tree;
}

// Entry name -> bytes, in archive order.
inline std::vector<std::pair<std::string, Bytes>> zipEntries(
    const std::string& path, std::vector<uint32_t>* times = nullptr) {
    std::vector<std::pair<std::string, Bytes>> entries;
    UnzipArchive zip(path);
    for (ZipResult at = zip.goToFirst(); at.ok(); at = zip.goToNext()) {
        const auto info = zip.currentInfo();
        Bytes data;
        if (!info || !zip.readCurrent(data, uint64_t(1) << 30).ok()) return {};
        entries.emplace_back(info->name, std::move(data));
        if (times) times->push_back(info->dosDateTime);
    }
    return entries;
}

inline bool takesName(const std::string& name, const std::string& original) {
    for (int n = 0; n < 50; ++n)
        if (name == setAsideName(original, n)) return true;
    return false;
}

// Every file of `before` survives below `root` byte for byte: an archive that was there is
// unchanged; any other file is somewhere under its own or a numbered name, or an entry of an
// archive under its name.
inline void expectNothingLost(const Tree& before, const std::string& root) {
    const Tree after = snapshot(root);
    std::vector<std::pair<std::string, const Bytes*>> places;
    std::vector<std::vector<std::pair<std::string, Bytes>>> archives;
    for (const auto& [path, data] : after) {
        places.emplace_back(platform::baseName(path), &data);
        if (path.ends_with(".zip")) archives.push_back(zipEntries(root + "/" + path));
    }
    for (const auto& entries : archives)
        for (const auto& [name, data] : entries) places.emplace_back(name, &data);
    for (const auto& file : before) {
        const std::string& path = file.first;
        const Bytes& data = file.second;
        if (path.ends_with(".zip")) {
            EXPECT_EQ(after.count(path) ? after.at(path) : Bytes{}, data)
                << path << " was an archive before and must not change";
            continue;
        }
        const std::string name = platform::baseName(path);
        const bool kept = std::any_of(places.begin(), places.end(), [&](const auto& place) {
            return *place.second == data && takesName(place.first, name);
        });
        EXPECT_TRUE(kept) << path << " is nowhere to be found with its bytes";
    }
}

// Records what the compression tells the user interface.
class CompressionRecorder : public CompressionObserver {
public:
    void setRange(int maximum) override { range = maximum; }
    void setPosition(int at) override { position = at; }
    void keepAlive() override { ++keepAlives; }
    void compressionStarted() override { started = true; }
    void compressionFinished() override { finished = true; }

    int range = -1;
    int position = 0;
    int keepAlives = 0;
    bool started = false;
    bool finished = false;
};

// A ROM folder, a save folder and a library in a temporary folder.
class CompressionFixture : public ::testing::Test {
protected:
    CompressionFixture() {
        app.programFolder = dir.path();
        app.settings().romPath = dir.file("roms");
        app.settings().saveDirectory = dir.file("save");
        app.settings().showJapanese = app.settings().showNonJapanese = 1;
        std::filesystem::create_directories(dir.file("roms"));
        std::filesystem::create_directories(dir.file("save"));
    }

    RomInfo& addGame(const std::string& fileName, const std::string& subfolder = "",
                     bool compressed = false, uint8_t country = 1) {
        auto game = std::make_unique<RomInfo>();
        game->fileName = fileName;
        game->subfolder = subfolder;
        game->isCompressed = compressed ? 1 : 0;
        game->header.country = country;
        app.library.games.push_back(std::move(game));
        return *app.library.games.back();
    }

    std::vector<const RomInfo*> listed() const {
        std::vector<const RomInfo*> games;
        for (const GameListItem& item : buildGameList(app.library, app.settings()))
            games.push_back(item.game);
        return games;
    }

    CompressionResult compress(int threads = 2) {
        return compressLibrary(app, signals, listed(), observer, threads);
    }

    TestFolder dir;
    AppState app;
    SharedSignals signals;
    CompressionRecorder observer;
};

}  // namespace qvr::test
