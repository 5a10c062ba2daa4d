// Figures for the library scan. Three libraries are generated in a temporary folder: a zipped
// one (every ROM-like image in a zip of its own, about half compressible, over 300 MB), a mixed
// one (raw, zipped, gzipped, split; a few duplicates and broken archives) and one with a single
// huge image among many small ones. The scan on one thread and on every core is timed against
// a one-thread floor that only reads every file, inflates every zip member and gzip file and
// takes zlib's CRC-32 of every image, in the same run. The scan's peak memory is measured in a
// child process, beside its bound: threads x the largest image + 64 MB. Rescans are timed on a
// library of 10,000 small zipped images, unchanged and with 1% of them changed, against a scan
// that reads every file (--rescans times only those; --rescan-library DIR only writes that library
// into DIR, to profile a rescan with `qvrtool scan`).
#include "library/library_scan.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/app_state.h"
#include "model/cartridge_header.h"
#include "support/test_folder.h"

using namespace qvr;
namespace fs = std::filesystem;

namespace {

// Image sizes are counted in units of 131072 bytes (one megabit), so 8 units make 1 MB, and split
// parts are rounded up to whole units.
constexpr size_t kMegabit = 131072;
// When an image has a copier header, these 512 zero bytes come before it and the image, with its
// cartridge header, starts after them.
constexpr size_t kCopierHeader = 512;

// ROM-like bytes: runs of one value, repeats of earlier stretches and noise, so that deflate
// finds roughly what it finds in cartridges (about half the size).
class RomBytes {
public:
    // The same seed always yields the same bytes, so each library comes out identical on every
    // run. The state is scrambled from the seed. The + 1 keeps seed 0 from giving a zero state,
    // which xorshift would never leave.
    explicit RomBytes(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // Fills the image 32 bytes at a time, choosing each block by next() % 10. On 0 it writes a run
    // of 0xFF and on 1 or 2 a run of 0x00. On 3 to 5, once 4096 bytes exist, it copies an earlier
    // block. Otherwise it writes 6-bit noise. The returned vector is size plus 512 bytes when
    // copierHeader is set.
    std::vector<uint8_t> image(size_t size, uint8_t country, bool copierHeader) {
        std::vector<uint8_t> data(size + (copierHeader ? kCopierHeader : 0), 0);
        uint8_t* image = data.data() + (copierHeader ? kCopierHeader : 0);
        // The last block is shorter when size is not a multiple of 32.
        for (size_t at = 0; at < size; at += 32) {
            const size_t n = std::min<size_t>(32, size - at);
            const uint64_t pick = next() % 10;
            if (pick < 3) {
                std::memset(image + at, pick == 0 ? 0xFF : 0x00, n);
            } else if (pick < 6 && at >= 4096) {
                // The source starts between 4096 and 2080 bytes back and ends at least 2048 bytes
                // before the destination, so the two ranges never overlap, as memcpy requires.
                // Before 4096 bytes exist, picks 3 to 5 fall through to noise.
                std::memcpy(image + at, image + at - 4096 + (next() % 64) * 32, n);
            } else {
                // Noise keeps only 6 bits per byte, so deflate still shrinks it a little.
                for (size_t i = 0; i < n; ++i) image[at + i] = uint8_t(next() & 0x3F);
            }
        }
        // The header goes 0x7FC0 bytes into the image, after any copier header, so the image must
        // reach well past that offset. Every caller here passes at least 131072 bytes.
        CartridgeHeader header;
        // The title number comes from the generator state after the fill, so it varies from image
        // to image.
        const std::string title = "BENCH GAME " + std::to_string(state_ % 100000);
        // The title is cut to the header field's length if longer.
        std::copy_n(title.begin(), std::min(title.size(), header.title.size()),
                    header.title.begin());
        header.romSizeCode = 0x0C;
        header.sramSizeCode = 0x03;
        header.country = country;
        header.licensee = 0x01;
        header.checksumComplement = 0xFFFF;
        header.toBytes(image + 0x7FC0);
        return data;
    }

    // Marsaglia's 64-bit xorshift with shifts 13, 7 and 17. Each call advances the one shared
    // state, so the order of calls fixes every later byte.
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    uint64_t state_;
};

// Creates any missing folders first. The stream is a temporary, so the file is closed at the end
// of the statement.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Level 1: the figures are about reading, and generation must stay quick on a shared machine.
void writeZip(const fs::path& path,
              const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    // APPEND_STATUS_CREATE makes a new archive. Members are written in the order given, each
    // deflated at level 1 with a zip header (the last argument, 0). The length is passed as
    // unsigned, so each member must stay under 4 GB.
    fs::create_directories(path.parent_path());
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, data] : members) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              1, 0);
        zipWriteInFileInZip(zip, data.data(), unsigned(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// The mode "wb1" writes a gzip stream at compression level 1.
void writeGzip(const fs::path& path, const std::vector<uint8_t>& data) {
    fs::create_directories(path.parent_path());
    gzFile gz = gzopen(path.c_str(), "wb1");
    gzwrite(gz, data.data(), unsigned(data.size()));
    gzclose(gz);
}

// The end is clamped to the data's size, so the last slice may be shorter than length. from must
// not pass the end.
std::vector<uint8_t> slice(const std::vector<uint8_t>& data, size_t from, size_t length) {
    return std::vector<uint8_t>(
        data.begin() + std::ptrdiff_t(from),
        data.begin() + std::ptrdiff_t(std::min(from + length, data.size())));
}

// Three parts: the first whole, the others behind a copier header of their own.
std::vector<std::vector<uint8_t>> splitInThree(const std::vector<uint8_t>& file) {
    // The first 512 bytes are taken as the copier header and repeated on every later part.
    const std::vector<uint8_t> header = slice(file, 0, kCopierHeader);
    const size_t body = file.size() - kCopierHeader;
    // A third of the body is rounded up to whole megabits. For a 4 MB body: 4194304 / 3 = 1398101,
    // which rounds up to 11 megabits = 1441792. The parts then carry 1441792, 1441792 and 1310720
    // bytes of body. Any body over 4 megabits gives exactly three parts, and these bodies are 8 to
    // 48 megabits.
    const size_t third = (body / 3 + kMegabit - 1) / kMegabit * kMegabit;
    std::vector<std::vector<uint8_t>> parts = {slice(file, 0, kCopierHeader + third)};
    // Each later part starts where the previous one ended and gets its own copy of the header.
    for (size_t at = kCopierHeader + third; at < file.size(); at += third) {
        std::vector<uint8_t> part = header;
        const auto data = slice(file, at, third);
        part.insert(part.end(), data.begin(), data.end());
        parts.push_back(std::move(part));
    }
    return parts;
}

// With truncate, the file is cut to two thirds of its size, losing a zip's central directory at
// the end or a gzip stream's tail. Otherwise three bytes are overwritten at the middle, inside the
// compressed data.
void damage(const fs::path& path, bool truncate) {
    const auto size = fs::file_size(path);
    if (truncate) {
        fs::resize_file(path, size * 2 / 3);
        return;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(size / 2));
    file.put('\x5A').put('\xA5').put('\x5A');
}

// Counts images, not files: a split set or a zip with a readme counts once. bytes is uncompressed
// and includes copier headers. largestImage feeds the memory bound.
struct Library {
    int images = 0;
    uint64_t bytes = 0;
    size_t largestImage = 0;
};

// Writes 320 games in forms chosen by i % 16. That makes 100 raw, 100 zipped with a readme, 60
// gzipped and 20 each of raw, zipped and gzipped split sets. After them come 8 duplicates and 7
// damaged archives. Every image draws from the one generator, so inserting or reordering a call
// changes every later file.
Library generate(const fs::path& root) {
    Library library;
    RomBytes random(2024);
    const char* folders[] = {
        "",      "Europe",        "USA",          "Japan", "Japan/Translations",
        "Hacks", "Collections/A", "Collections/B"};
    std::vector<std::vector<uint8_t>> forDuplicates;
    for (int i = 0; i < 320; ++i) {
        // 8 to 48 megabits, that is 1 to 6 MB.
        const size_t size = (8 + random.next() % 41) * kMegabit;  // 1 to 6 MB
        const bool copierHeader = random.next() % 5 == 0;
        const uint8_t country = uint8_t(random.next() % 3);
        // Games are spread at random over eight folders, the root among them.
        const fs::path folder = root / folders[random.next() % std::size(folders)];
        const std::string name = "Game " + std::to_string(i);
        auto file = random.image(size, country, copierHeader);
        library.images++;
        library.bytes += file.size();
        library.largestImage = std::max(library.largestImage, file.size());
        switch (i % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                writeFile(folder / (name + ".smc"), file);
                break;
            case 5:
            case 6:
            case 7:
            case 8:
            case 9:
                writeZip(folder / (name + ".zip"),
                         {{name + ".smc", file}, {"readme.txt", {'h', 'i'}}});
                break;
            case 10:
            case 11:
            case 12:
                writeGzip(folder / (name + ".smz"), file);
                break;
            case 13: {  // raw split set
                // Split sets are cut from a fresh image that always has a copier header. That
                // image draws more numbers from the generator than file did.
                auto parts = splitInThree(random.image(size, country, true));
                for (size_t p = 0; p < parts.size(); ++p)
                    writeFile(folder / (name + "." + std::to_string(p + 1)), parts[p]);
                break;
            }
            case 14: {  // split set in a zip
                std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
                auto parts = splitInThree(random.image(size, country, true));
                for (size_t p = 0; p < parts.size(); ++p)
                    members.push_back({"GAME." + std::to_string(p + 1), parts[p]});
                writeZip(folder / (name + ".zip"), members);
                break;
            }
            case 15: {  // numbered gzip set
                auto parts = splitInThree(random.image(size, country, true));
                for (size_t p = 0; p < parts.size(); ++p)
                    writeGzip(folder / (name + "." + std::to_string(p + 1) + "z"), parts[p]);
                break;
            }
        }
        // Every 40th game (i = 0, 40, ..., 280) is kept, 8 in all. Its i % 16 is 0 or 8, so the
        // originals are raw or zipped.
        if (i % 40 == 0) forDuplicates.push_back(file);
    }
    for (size_t d = 0; d < forDuplicates.size(); ++d) {
        // The duplicates are raw copies under their own folder and are counted as images of their
        // own.
        writeFile(root / "Duplicates" / ("Copy " + std::to_string(d) + ".sfc"), forDuplicates[d]);
        library.images++;
        library.bytes += forDuplicates[d].size();
    }
    // Broken archives: truncated and overwritten zips, a truncated gzip file.
    for (int b = 0; b < 6; ++b) {
        const fs::path zip = root / "Broken" / ("Broken " + std::to_string(b) + ".zip");
        writeZip(zip, {{"BROKEN.SMC", random.image(2 * 1024 * 1024, 1, false)}});
        damage(zip, b % 2 == 0);
    }
    const fs::path gz = root / "Broken" / "Broken.smz";
    writeGzip(gz, random.image(2 * 1024 * 1024, 1, false));
    damage(gz, true);
    return library;
}

// Every image in a zip of its own, as most collections keep them.
Library generateZipped(const fs::path& root, uint64_t atLeastBytes) {
    Library library;
    RomBytes random(1994);
    // Stops at the first image that brings bytes to atLeastBytes or beyond, so it overshoots by at
    // most one image of up to 6 MB plus a header.
    for (int i = 0; library.bytes < atLeastBytes; ++i) {
        const size_t size = (8 + random.next() % 41) * kMegabit;  // 1 to 6 MB
        auto image = random.image(size, uint8_t(random.next() % 3), random.next() % 5 == 0);
        const std::string name = "Game " + std::to_string(i);
        // Zips are spread round-robin over six set folders.
        writeZip(root / ("Set " + std::to_string(i % 6)) / (name + ".zip"),
                 {{name + ".smc", image}, {"readme.txt", {'h', 'i'}}});
        library.images++;
        library.bytes += image.size();
        library.largestImage = std::max(library.largestImage, image.size());
    }
    return library;
}

// Ten thousand images, so changing every 100th changes 1% of them.
constexpr int kRescanImages = 10000;

// A zipped image of the rescan library; `version` gives the same name other contents.
void writeRescanImage(const fs::path& root, int i, int version) {
    // The seed depends only on i and version. Rewriting an image with a new version gives new
    // contents under the same path, and any run reproduces the same files.
    RomBytes random(uint64_t(i) * 7919 + uint64_t(version) * 104729 + 5);
    auto image =
        random.image(kMegabit * (1 + random.next() % 2), uint8_t(random.next() % 3), false);
    const std::string name = "Game " + std::to_string(i);
    // 25 set folders of 400 zips each. Creating the zip replaces the file already at that path.
    writeZip(root / ("Set " + std::to_string(i % 25)) / (name + ".zip"), {{name + ".smc", image}});
}

Library generateRescanLibrary(const fs::path& root) {
    for (int i = 0; i < kRescanImages; ++i) writeRescanImage(root, i, 0);
    // Bytes are not tracked here and stay 0. Two megabits is the largest size writeRescanImage can
    // choose.
    return {kRescanImages, 0, 2 * kMegabit};
}

// Many small images and one near the largest an image may be.
Library generateOneHuge(const fs::path& root) {
    Library library;
    RomBytes random(2001);
    for (int i = 0; i < 200; ++i) {
        auto image = random.image((2 + random.next() % 7) * kMegabit, 1, false);
        const std::string name = "Small " + std::to_string(i);
        if (i % 2 == 0)
            writeFile(root / (name + ".sfc"), image);
        else
            writeZip(root / (name + ".zip"), {{name + ".sfc", image}});
        library.images++;
        library.bytes += image.size();
    }
    auto huge = random.image(240 * kMegabit, 1, false);  // 30 MB
    writeZip(root / "Middle" / "Huge.zip", {{"HUGE.SMC", huge}});
    library.images++;
    library.bytes += huge.size();
    // The huge image is larger than any small one, so it is the largest directly.
    library.largestImage = huge.size();
    return library;
}

// --- The floor: read, inflate and CRC-32 every file, nothing else. -------------------------

struct Floor {
    // One 64 MB buffer is reused for every file and member, which covers every image generated
    // here, the 30 MB one included.
    std::vector<uint8_t> buffer = std::vector<uint8_t>(64u << 20);
    // Each CRC is XORed in, so the value depends on every file read.
    uint32_t crcs = 0;  // keeps the work from being optimised away

    void raw(const fs::path& path) {
        int fd = ::open(path.c_str(), O_RDONLY);
        size_t used = 0;
        // Reads until end of file, an error or a full buffer, then checksums what was read.
        for (ssize_t n; (n = ::read(fd, buffer.data() + used, buffer.size() - used)) > 0;)
            used += size_t(n);
        ::close(fd);
        crcs ^= uint32_t(crc32(0, buffer.data(), uInt(used)));
    }
    void zip(const fs::path& path) {
        unzFile zip = unzOpen64(path.c_str());
        if (!zip) return;
        // Each member is inflated by one read into the buffer and checksummed, readme members
        // included. A member that cannot be opened ends the walk of that archive.
        for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
            if (unzOpenCurrentFile(zip) != UNZ_OK) break;
            int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            unzCloseCurrentFile(zip);
            if (n > 0) crcs ^= uint32_t(crc32(0, buffer.data(), uInt(n)));
        }
        unzClose(zip);
    }
    void gzip(const fs::path& path) {
        gzFile gz = gzopen(path.c_str(), "rb");
        // A single gzread inflates the whole stream into the buffer. A truncated stream yields
        // whatever it managed before the error.
        int n = gzread(gz, buffer.data(), unsigned(buffer.size()));
        gzclose(gz);
        if (n > 0) crcs ^= uint32_t(crc32(0, buffer.data(), uInt(n)));
    }
    // Sorts files by extension as the generators name them. .zip goes to minizip. Any other
    // extension ending in z or Z (.smz, .1z) goes to gzip. Everything else is read raw, including
    // split parts .1 to .3 and duplicates.
    void run(const fs::path& root) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext == ".zip")
                zip(entry.path());
            else if (!ext.empty() && (ext.back() == 'z' || ext.back() == 'Z'))
                gzip(entry.path());
            else
                raw(entry.path());
        }
    }
};

// --- The scan. -----------------------------------------------------------------------------

class QuietObserver : public ScanObserver {
    // Progress reports are dropped so that printing costs the scan nothing.
    void setRange(int) override {}
    void setPosition(int) override {}
};

// Each call builds a fresh application state. It points the ROM path at root and the program and
// save folders at home, so scans that share a home share whatever the scan stores there. fullRead
// is true for the read-every-file baseline and false for the rescans, whose filesReused is
// reported.
ScanResult scan(const fs::path& root, const fs::path& home, int threads, bool fullRead = true) {
    AppState app;
    app.programFolder = home.string();
    app.settings().romPath = root.string();
    app.settings().saveDirectory = home.string();
    SharedSignals signals;
    QuietObserver quiet;
    SilentMessages messages;
    ScanOptions options;
    options.threads = threads;
    options.fullRead = fullRead;
    return runLibraryScan(app, signals, quiet, messages, options);
}

// Finds the line of /proc/self/status that starts with field. stol skips the spaces and stops at "
// kB", giving kilobytes. Returns -1 if no line matches.
long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Runs one scan in a fresh process and reads back "baseline peak" in kilobytes.
std::pair<long, long> childPeakKilobytes(const fs::path& root, const fs::path& home, int threads) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child gets no copy of the
    // read end.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The child is this same program, started through /proc/self/exe with the arguments main
    // expects after --scan-child.
    std::string self = "/proc/self/exe", flag = "--scan-child", rootArg = root.string(),
                homeArg = home.string(), threadsArg = std::to_string(threads);
    char* argv[] = {self.data(),    flag.data(),       rootArg.data(),
                    homeArg.data(), threadsArg.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char text[128] = {};
    // The child prints one short line of two numbers, so one read of up to 127 bytes is enough.
    // The buffer stays zero-terminated for sscanf.
    ssize_t n = started ? ::read(pipeFds[0], text, sizeof text - 1) : -1;
    ::close(pipeFds[0]);
    if (started) waitpid(pid, nullptr, 0);
    long baseline = -1, peak = -1;
    // Both values stay -1 if spawning, reading or parsing fails.
    if (n > 0) std::sscanf(text, "%ld %ld", &baseline, &peak);
    return {baseline, peak};
}

// Wall time on the monotonic clock, so clock changes do not skew it.
double seconds(const std::function<void()>& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Processor seconds of the whole process, every thread counted.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

// Sorts a copy and returns the middle element, the upper of the two middle ones for an even count.
// values must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printLoad(const char* when) {
    double load[3] = {};
    // Prints only when all three averages were fetched.
    if (getloadavg(load, 3) == 3)
        std::printf("Load average %s: %.2f %.2f %.2f (%u cores)\n", when, load[0], load[1], load[2],
                    std::thread::hardware_concurrency());
}

void printLibrary(const char* what, const Library& library, double generation) {
    std::printf("%s: %d images, %.0f MB uncompressed, largest image %.2f MB, generated in %.1f s\n",
                what, library.images, double(library.bytes) / 1048576.0,
                double(library.largestImage) / 1048576.0, generation);
}

// The floor and the scans alternate, each scan compared with the floor run just before it (the
// machine is shared and its speed drifts), and the median of those ratios counts.
void timeAgainstTheFloor(const fs::path& root, const fs::path& home, int rounds, int threads,
                         double parallelGoal) {
    // The untimed run reads every file once, so every timed run starts with a warm cache.
    Floor floor;
    floor.run(root);  // warms the page cache for all
    std::vector<double> floorTimes, aloneTimes, parallelTimes, aloneRatios, parallelRatios,
        coresBusy;
    ScanResult alone, parallel;
    for (int round = 0; round < rounds; ++round) {
        floorTimes.push_back(seconds([&] { floor.run(root); }));
        aloneTimes.push_back(seconds([&] { alone = scan(root, home, 1); }));
        const double processorBefore = processorSeconds();
        parallelTimes.push_back(seconds([&] { parallel = scan(root, home, threads); }));
        // Processor seconds over wall seconds of the parallel scan. For example, 2.4 s of
        // processor time in 0.6 s is 4 cores busy.
        coresBusy.push_back((processorSeconds() - processorBefore) / parallelTimes.back());
        aloneRatios.push_back(aloneTimes.back() / floorTimes.back());
        parallelRatios.push_back(parallelTimes.back() / floorTimes.back());
    }
    // alone and parallel hold the last round's results. Only their game counts are compared.
    std::printf("  Scan found %d games (%d unique), %d problem archives%s\n", alone.games,
                alone.uniqueGames, alone.problemArchives,
                parallel.games == alone.games ? "" : "; THE PARALLEL SCAN FOUND OTHERS");
    std::printf("  Floor, 1 thread (read, inflate, CRC-32): best %.3f s, median %.3f s\n",
                *std::min_element(floorTimes.begin(), floorTimes.end()), median(floorTimes));
    // The goals are printed beside the figures, never checked.
    std::printf(
        "  Scan, 1 thread:                 best %.3f s, median %.3f s, %.3f x the floor "
        "(goal: at most 1.15)\n",
        *std::min_element(aloneTimes.begin(), aloneTimes.end()), median(aloneTimes),
        median(aloneRatios));
    std::printf(
        "  Scan, %d threads:                best %.3f s, median %.3f s, %.3f x the floor "
        "(goal: at most %.2f)\n",
        threads, *std::min_element(parallelTimes.begin(), parallelTimes.end()),
        median(parallelTimes), median(parallelRatios), parallelGoal);
    // On a machine other work keeps busy, the cores the scan got tell more than its time.
    std::printf(
        "  Scan, %d threads:                %.2f cores busy on the median (processor "
        "seconds / seconds)\n",
        threads, median(coresBusy));
}

void printPeakMemory(const fs::path& root, const fs::path& home, const Library& library,
                     int threads) {
    // The bound is threads x largest image + 64 MB. With 8 threads and the 30 MB image that is 8 x
    // 30 + 64 = 304 MB.
    const auto [baseline, peak] = childPeakKilobytes(root, home, threads);
    const double largest = double(library.largestImage) / 1048576.0;
    std::printf(
        "  Peak memory, %d thread%s (VmHWM): %.1f MB, %.1f MB before the scan; bound %d x "
        "%.1f MB + 64 MB = %.1f MB\n",
        threads, threads == 1 ? ", " : "s,", double(peak) / 1024.0, double(baseline) / 1024.0,
        threads, largest, threads * largest + 64.0);
}

// Rescans against scans that read every file, alternating. The files a scan reads must have
// settled (the scan does not trust a file changed within its settle time), so each round
// waits for that before it scans.
void timeRescans(const fs::path& root, const fs::path& home, int threads) {
    // The extra 200 ms keeps the wait safely past the scan's settle time.
    const auto settle = ScanOptions().settleTime + std::chrono::milliseconds(200);
    std::this_thread::sleep_for(settle);
    scan(root, home, threads);  // warms the page cache and writes the scan cache
    // The scans below use the same home as the warm-up scan.
    std::vector<double> fullTimes, unchangedTimes, changedTimes;
    ScanResult full, unchanged, changed;
    int version = 1;
    for (int round = 0; round < 3; ++round) {
        fullTimes.push_back(seconds([&] { full = scan(root, home, threads); }));
        // A rescan of untouched files, timed right after the full scan of the same round.
        unchangedTimes.push_back(seconds([&] { unchanged = scan(root, home, threads, false); }));
        // Rewrites every 100th image starting at round, 100 images or 1%, a different set each
        // round. The rising version gives them contents unlike any they had before.
        for (int i = round; i < kRescanImages; i += 100) writeRescanImage(root, i, version);
        ++version;
        std::this_thread::sleep_for(settle);
        changedTimes.push_back(seconds([&] { changed = scan(root, home, threads, false); }));
    }
    const double fullMedian = median(fullTimes);
    std::printf("  Full scan (every file read), %d threads: median %.3f s, %d games\n", threads,
                fullMedian, full.games);
    std::printf(
        "  Rescan, nothing changed:   median %.3f s = %5.2f%% of the full scan (goal: at most "
        "5%%); %d of %d files not read\n",
        median(unchangedTimes), 100 * median(unchangedTimes) / fullMedian, unchanged.filesReused,
        kRescanImages);
    std::printf(
        "  Rescan, 1%% changed:        median %.3f s = %5.2f%% of the full scan (goal: at most "
        "8%%); %d of %d files not read\n",
        median(changedTimes), 100 * median(changedTimes) / fullMedian, changed.filesReused,
        kRescanImages);
    if (unchanged.games != full.games || changed.games != full.games)
        std::printf("  THE RESCANS FOUND A DIFFERENT NUMBER OF GAMES\n");
}

void rescans(const fs::path& folder, int threads) {
    // The rescan library gets its own home and folder beside the three other libraries.
    const fs::path home = folder / "rescan-home";
    const fs::path root = folder / "rescan";
    fs::create_directories(home);
    Library library;
    // Generation is timed for the report only. The library's bytes stay 0 and are not printed.
    const double generation = seconds([&] { library = generateRescanLibrary(root); });
    std::printf("Rescan library: %d zipped images of 1 or 2 megabits, generated in %.1f s\n",
                library.images, generation);
    printLoad("before the rescans");
    timeRescans(root, home, threads);
    printLoad("after the rescans");
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode started by childPeakKilobytes. It prints the peak before and after one scan on
    // one line for the parent to parse, and nothing else, since its standard output is the pipe.
    if (argc == 5 && std::string(argv[1]) == "--scan-child") {
        const long baseline = statusKilobytes("VmHWM:");
        scan(argv[2], argv[3], std::atoi(argv[4]));
        std::printf("%ld %ld\n", baseline, statusKilobytes("VmHWM:"));
        return 0;
    }

    // Writes only the version-0 rescan library into the given folder, with no temporary folder and
    // no timing.
    if (argc == 3 && std::string(argv[1]) == "--rescan-library") {
        generateRescanLibrary(argv[2]);
        return 0;
    }
    const int threads = defaultScanThreads();
    printLoad("at the start");
    test::TestFolder folder;
    // Only the rescans run, before any of the three larger libraries is generated.
    if (argc == 2 && std::string(argv[1]) == "--rescans") {
        rescans(folder.path(), threads);
        return 0;
    }
    const fs::path home = fs::path(folder.path()) / "home";
    fs::create_directories(home);
    const fs::path zipped = fs::path(folder.path()) / "zipped";
    const fs::path mixed = fs::path(folder.path()) / "mixed";
    const fs::path oneHuge = fs::path(folder.path()) / "huge";
    Library zippedLibrary, mixedLibrary, hugeLibrary;
    // 320ull << 20 is 320 MB of uncompressed images at least.
    double generation = seconds([&] { zippedLibrary = generateZipped(zipped, 320ull << 20); });
    printLibrary("Zipped library", zippedLibrary, generation);
    generation = seconds([&] { mixedLibrary = generate(mixed); });
    printLibrary("Mixed library", mixedLibrary, generation);
    generation = seconds([&] { hugeLibrary = generateOneHuge(oneHuge); });
    printLibrary("One huge image among many small", hugeLibrary, generation);

    std::printf("Zipped library:\n");
    // The zipped library gets 7 rounds and the mixed one 5. Both use 0.6 as the parallel goal. The
    // one-huge library is only measured for memory.
    timeAgainstTheFloor(zipped, home, 7, threads, 0.6);
    std::printf("Mixed library:\n");
    timeAgainstTheFloor(mixed, home, 5, threads, 0.6);

    // Each library's peak is measured at 1 thread and at the default thread count, each in a child
    // of its own.
    for (const auto& [what, root, library] :
         {std::tuple{"Zipped library", zipped, zippedLibrary},
          std::tuple{"Mixed library", mixed, mixedLibrary},
          std::tuple{"One huge image among many small", oneHuge, hugeLibrary}}) {
        std::printf("%s:\n", what);
        printPeakMemory(root, home, library, 1);
        printPeakMemory(root, home, library, threads);
    }
    // The rescans come last, in their own folders under the same temporary folder.
    rescans(folder.path(), threads);
    printLoad("at the end");
    return 0;
}
