// Figures for compressing a library: a few hundred megabytes of raw ROM images, generated here,
// packed by the Compress command (each archive written to a temporary name, closed, read back
// and compared with its files byte for byte, flushed to disk, then its files deleted) next to
// plain minizip writing the same files into archives at level 9 and nothing more, in the same
// run, from the same page cache: one archive at a time, and one per core. Processor time is
// shown beside the time, since other work on the machine disturbs it least. Peak memory is shown
// beside its bound: the largest file plus 16 MB.
#include <minizip/zip.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "library/library_compression.h"
#include "library/library_scan.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "support/test_folder.h"

using namespace qvr;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGames = 120;
// 1, 2 and 4 MB images, as most SNES cartridges are.
constexpr size_t kSizes[] = {size_t(1) << 20, size_t(2) << 20, size_t(4) << 20};

// Bytes that deflate about as a ROM does: code-like stretches of few distinct values, graphics
// with repeats, padding, and some data that does not compress.
std::vector<uint8_t> romLikeImage(size_t size, uint32_t seed) {
    std::vector<uint8_t> data(size);
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (size_t at = 0; at < size; at += 4096) {
        const size_t end = std::min(size, at + 4096);
        switch ((next() >> 16) % 8) {
            case 0:  // padding
                std::fill(data.begin() + long(at), data.begin() + long(end), uint8_t(0xFF));
                break;
            case 1:
            case 2:  // noise
                for (size_t i = at; i < end; ++i) data[i] = uint8_t(next() >> 16);
                break;
            case 3:
            case 4:  // tiles: short runs repeated
                for (size_t i = at; i < end; ++i)
                    data[i] = uint8_t(i % 64 < 32 ? (next() >> 28) : data[i - 32]);
                break;
            default:  // code: a few common opcodes and operands
                for (size_t i = at; i < end; ++i) data[i] = uint8_t((next() >> 16) % 24 * 9);
                break;
        }
    }
    return data;
}

struct Library {
    std::vector<std::string> files;
    uint64_t bytes = 0;
    size_t largest = 0;
};

Library writeLibrary(const std::string& folder) {
    fs::create_directories(folder);
    Library library;
    for (int i = 0; i < kGames; ++i) {
        const size_t size = kSizes[size_t(i) % 3];
        const auto data = romLikeImage(size, uint32_t(i) * 7919u + 1u);
        const std::string name = "Game " + std::to_string(i) + ".smc";
        platform::writeFileAtomically(platform::joinPath(folder, name), data.data(), data.size(),
                                      platform::Durability::cached);
        library.files.push_back(name);
        library.bytes += size;
        library.largest = std::max(library.largest, size);
    }
    platform::flushFileSystem(folder);
    return library;
}

// What minizip alone does for the same files: read each whole, deflate it at level 9 into an
// archive of its own, close.
double plainMinizip(const std::string& folder, const std::string& out, const Library& library) {
    fs::create_directories(out);
    const auto start = Clock::now();
    std::vector<uint8_t> buffer;
    for (const std::string& name : library.files) {
        const std::string path = platform::joinPath(folder, name);
        buffer = *platform::readWholeFile(path);
        zipFile zip =
            zipOpen64(platform::joinPath(out, name + ".zip").c_str(), APPEND_STATUS_CREATE);
        zip_fileinfo info{};
        info.dosDate = platform::toDosDateTime(*platform::fileModified(path));
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              9, 0);
        zipWriteInFileInZip(zip, buffer.data(), unsigned(buffer.size()));
        zipCloseFileInZip(zip);
        zipClose(zip, nullptr);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class Quiet : public CompressionObserver {
public:
    void setRange(int) override {}
    void setPosition(int) override {}
};

// Processor time of this process: the figure that other work on the machine disturbs least.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Timing {
    double seconds = 0;
    double processor = 0;
};

// The Compress command's work on the library in `folder`, with up to `threads` archives at once.
Timing compressWithQvr(const std::string& folder, const Library& library, int threads,
                       CompressionResult& result) {
    AppState app;
    app.programFolder = folder;
    app.settings().romPath = platform::joinPath(folder, "roms");
    app.settings().saveDirectory = platform::joinPath(folder, "save");
    fs::create_directories(app.settings().saveDirectory);
    for (const std::string& name : library.files) {
        auto game = std::make_unique<RomInfo>();
        game->fileName = name;
        app.library.games.push_back(std::move(game));
    }
    std::vector<const RomInfo*> listed;
    for (const auto& game : app.library.games) listed.push_back(game.get());
    SharedSignals signals;
    Quiet quiet;
    const auto start = Clock::now();
    const double startProcessor = processorSeconds();
    result = compressLibrary(app, signals, listed, quiet, threads);
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            processorSeconds() - startProcessor};
}

void printRun(const char* what, const Timing& run, const Timing& plain, double mb) {
    std::printf(
        "%-34s %6.2f s (processor %6.2f s), %5.1f MB/s, %.3fx plain in time, %.3fx in "
        "processor time\n",
        what, run.seconds, run.processor, mb / run.seconds, run.seconds / plain.seconds,
        run.processor / plain.processor);
}

}  // namespace

int main() {
    test::TestFolder dir;
    const Library library = writeLibrary(dir.file("one/roms"));
    writeLibrary(dir.file("all/roms"));
    writeLibrary(dir.file("plain/roms"));
    const double mb = double(library.bytes) / 1048576.0;
    const int cores = defaultScanThreads();
    std::printf("library: %d raw images, %.1f MB, largest %.1f MB; %d cores\n", kGames, mb,
                double(library.largest) / 1048576.0, cores);

    const double before = peakMegabytes();
    CompressionResult one, all;
    const Timing oneThread = compressWithQvr(dir.file("one"), library, 1, one);
    const double peakOne = peakMegabytes();
    const Timing allThreads = compressWithQvr(dir.file("all"), library, cores, all);
    const double peakAll = peakMegabytes();

    Timing plain;
    const double plainStart = processorSeconds();
    plain.seconds = plainMinizip(dir.file("plain/roms"), dir.file("plain/zips"), library);
    plain.processor = processorSeconds() - plainStart;

    std::printf("plain minizip level 9, 1 thread:  %6.2f s (processor %6.2f s), %5.1f MB/s\n",
                plain.seconds, plain.processor, mb / plain.seconds);
    printRun("compress, verified, 1 thread:", oneThread, plain, mb);
    printRun(("compress, verified, " + std::to_string(cores) + " threads:").c_str(), allThreads,
             plain, mb);
    std::printf("archives: %d and %d made, %.1f MB -> %.1f MB%s\n", one.archivesMade,
                all.archivesMade, double(one.bytesPacked) / 1048576.0,
                double(one.bytesInArchives) / 1048576.0,
                one.failures.empty() && all.failures.empty() ? "" : " (FAILURES)");
    std::printf(
        "peak memory: %.1f MB before packing, %.1f MB after 1 thread, %.1f MB after %d "
        "(bound: largest file + 16 MB = %.1f MB)\n",
        before, peakOne, peakAll, cores, double(library.largest) / 1048576.0 + 16.0);
    return 0;
}
