#pragma once
// ROM trees built in code for the scan tests: images, zips (honest and forged), gzip files, and
// a scan harness that records what the scan tells the user interface.
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "archive/zip_archive.h"
#include "library/library_scan.h"
#include "support/rom_image_builder.h"
#include "support/test_folder.h"

namespace qvr {
// Side-list nodes in test messages.
inline void PrintTo(const SideListNode& node, std::ostream* os) {
    *os << "{\"" << node.path << "\", " << node.value << ", " << int(node.japaneseFlag) << "}";
}
}  // namespace qvr

namespace qvr::test {

// A small image (2 megabits unless told), different for each seed. Country 0 is Japanese.
inline std::vector<uint8_t> romBytes(uint32_t seed, uint8_t country = 1, size_t size = 2 * kMegabit,
                                     bool copierHeader = false) {
    return RomImageBuilder()
        .title("GAME " + std::to_string(seed))
        .country(country)
        .sizeBytes(size)
        .variedFiller(seed)
        .copierHeader(copierHeader)
        .build();
}

inline uint32_t crcOf(const uint8_t* data, size_t size) {
    return uint32_t(crc32(0, data, uInt(size)));
}
// CRC-32 of an image file's bytes after `skip` bytes (its copier header).
inline uint32_t imageCrcOf(const std::vector<uint8_t>& file, size_t skip = 0) {
    return crcOf(file.data() + skip, file.size() - skip);
}

inline std::vector<uint8_t> concat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline std::vector<uint8_t> slice(const std::vector<uint8_t>& data, size_t from, size_t length) {
    return std::vector<uint8_t>(data.begin() + std::ptrdiff_t(from),
                                data.begin() + std::ptrdiff_t(from + length));
}

struct Member {
    std::string name;
    std::vector<uint8_t> data;
};

inline void writeZip(const std::string& path, const std::vector<Member>& members) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ZipWriter zip(path);
    ASSERT_TRUE(zip.isOpen()) << path;
    for (const auto& m : members)
        ASSERT_TRUE(zip.addEntry(m.name, m.data.data(), m.data.size(), 0));
    ASSERT_TRUE(zip.close().ok());
}

// An entry written raw: `stored` are its bytes in the archive (deflate data for method 8), with
// the size and CRC-32 it claims chosen freely.
struct ForgedMember {
    std::string name;
    std::vector<uint8_t> stored;
    int method;
    uint64_t declaredSize;
    uint32_t declaredCrc;
};

inline void writeForgedZip(const std::string& path, const std::vector<ForgedMember>& members) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& m : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                          nullptr, m.method, 9, 1 /* raw */, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, m.stored.data(), unsigned(m.stored.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(zip, m.declaredSize, m.declaredCrc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Raw deflate data (no zlib or gzip wrapper), as a zip member holds it.
// Deflates `data` whole; `windowBits` chooses the framing (-15 raw, 15 + 16 gzip).
inline std::vector<uint8_t> deflateWhole(const std::vector<uint8_t>& data, int level,
                                         int windowBits) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&s, uLong(data.size())) + 64);
    s.next_in = const_cast<uint8_t*>(data.data());
    s.avail_in = uInt(data.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

inline std::vector<uint8_t> rawDeflate(const std::vector<uint8_t>& data) {
    return deflateWhole(data, 9, -15);
}

inline std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& data) {
    return deflateWhole(data, 1, 15 + 16);
}

// Records what the scan tells the user interface.
class RecordingObserver : public ScanObserver {
public:
    void setRange(int maximum) override { ranges.push_back(maximum); }
    void setPosition(int position) override { lastPosition = position; }
    void keepAlive() override {
        if (busyFlag) busySeen = busySeen || busyFlag->load();
        if (onKeepAlive) onKeepAlive();
    }
    void passStarted() override { events.push_back("passStarted"); }
    void handOverToPreview(const std::string& fileName) override { handedOver = fileName; }
    void passFinished() override { events.push_back("passFinished"); }
    void scanFinished() override { events.push_back("scanFinished"); }

    std::vector<int> ranges;
    int lastPosition = -1;
    std::vector<std::string> events;
    std::string handedOver;  // the game last handed to the preview
    const std::atomic<bool>* busyFlag = nullptr;
    bool busySeen = false;
    std::function<void()> onKeepAlive;
};

class RecordingMessages : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        shown.push_back(caption + ": " + text);
    }
    bool askYesNo(const std::string& text, const std::string& caption) override {
        asked.push_back(caption + ": " + text);
        return false;
    }
    std::vector<std::string> shown;
    std::vector<std::string> asked;
};

// A program folder with a ROM folder "roms" and a save folder "save".
class ScanTest : public ::testing::Test {
protected:
    ScanTest() {
        app.programFolder = folder.path();
        app.settings().romPath = folder.file("roms");
        app.settings().saveDirectory = folder.file("save");
        std::filesystem::create_directories(folder.file("roms"));
        std::filesystem::create_directories(folder.file("save"));
        observer.busyFlag = &signals.BusyFlag;
    }

    std::string rom(const std::string& name) const { return folder.file("roms/" + name); }
    std::string writeRom(const std::string& name, const std::vector<uint8_t>& bytes) const {
        return folder.write("roms/" + name, bytes);
    }

    ScanResult scan() { return runLibraryScan(app, signals, observer, messages, options); }

    const GameLibrary& library() const { return app.library; }
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& g : app.library.games) names.push_back(g->fileName);
        return names;
    }
    const RomInfo* game(const std::string& fileName) const {
        for (const auto& g : app.library.games)
            if (g->fileName == fileName) return g.get();
        return nullptr;
    }
    // The save folder's entries: a scan leaves no work folder behind.
    std::vector<std::string> saveFolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("save")))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Side-list nodes in path order (the scan takes files in the order the folder lists them).
    static std::vector<SideListNode> byPath(std::vector<SideListNode> nodes) {
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const auto& a, const auto& b) { return a.path < b.path; });
        return nodes;
    }

    TestFolder folder;
    AppState app;
    SharedSignals signals;
    RecordingObserver observer;
    RecordingMessages messages;
    ScanOptions options;  // as many threads as the machine has cores, as the window scans
};

}  // namespace qvr::test
