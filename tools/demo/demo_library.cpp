/*
 * Builds the demo ROM collection in memory and writes it file by file. Each Cartridge gives a
 * title, memory map, country, licensee, battery flag and seed, and image() turns one into a whole
 * ROM image with a correct checksum through RomImageBuilder. demoFiles() pairs every path below
 * the ROM folder with a writer that builds its image only when called, then stores it raw, zipped,
 * gzipped, split or cut short. demoLibraryFiles() and writeDemoLibrary() both walk that one list,
 * so the paths reported and the files written are the same set.
 */
#include "demo/demo_library.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "archive/zip_archive.h"
#include "platform/file_system.h"
#include "support/rom_image_builder.h"

namespace qvr::demo {

namespace {

using Bytes = std::vector<uint8_t>;
using platform::WriteOutcome;
using platform::WriteResult;

// Values for the map mode byte of the header; kFastRom is ORed in, so a hiFast cartridge gets 0x21
// | 0x10 = 0x31.
constexpr uint8_t kLoRomMap = 0x20;
constexpr uint8_t kHiRomMap = 0x21;
constexpr uint8_t kFastRom = 0x10;  // in the map mode byte
// The program bytes at the start of each image; the rest is 0xFF, the padding of an EPROM
// that was never written, so the images pack as small as real ones.
constexpr size_t kProgramBytes = 16 * 1024;
constexpr uint8_t kRomOnly = 0x00;
constexpr uint8_t kRomRamBattery = 0x02;
// Size codes: the image holds 2^code kilobytes.
constexpr uint8_t kSize256K = 0x08;
constexpr uint8_t kSize512K = 0x09;

enum class Map { lo, hi, hiFast };

struct Cartridge {
    std::string_view title;
    Map map;
    uint8_t country;  // 0 Japan, 1 USA, 2 Europe, 6 France, 8 Spain, 9 Germany
    uint8_t licensee;
    bool batteryRam;
    uint32_t seed;  // makes every image's bytes its own
};

// Bytes that look like a program: different for every seed, and not all alike.
Bytes programBytes(uint32_t seed) {
    Bytes bytes(kProgramBytes);
    // The seed is first spread by a multiply, then each byte steps a linear congruential generator
    // and keeps the top eight bits of its state, since the low bits of such a generator repeat on
    // short cycles.
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

// A copier header is put in front when asked for. The 512K size code goes to anything above 256
// KiB, so kSmall gets 0x08 and kLarge 0x09; battery cartridges get an SRAM size code of 3, the
// others 0.
Bytes image(const Cartridge& c, size_t bytes, bool copierHeader = false) {
    test::RomImageBuilder builder;
    if (c.map == Map::lo)
        builder.loRom().mapMode(kLoRomMap);
    else
        builder.hiRom().mapMode(c.map == Map::hiFast ? kHiRomMap | kFastRom : kHiRomMap);
    return builder.title(c.title)
        .country(c.country)
        .licensee(c.licensee)
        .romType(c.batteryRam ? kRomRamBattery : kRomOnly)
        .sramSizeCode(c.batteryRam ? 3 : 0)
        .romSizeCode(bytes > 256 * 1024 ? kSize512K : kSize256K)
        .sizeBytes(bytes)
        .filler(0xFF)
        .bytesAt(0, programBytes(c.seed))
        .copierHeader(copierHeader)
        .withCorrectChecksum()
        .build();
}

Bytes slice(const Bytes& bytes, size_t from, size_t length) {
    return Bytes(bytes.begin() + std::ptrdiff_t(from),
                 bytes.begin() + std::ptrdiff_t(from + length));
}

WriteResult failure(WriteOutcome outcome, int error) { return {outcome, error}; }

// Parent folders are made first, so a path such as Japan/Cave Blaster.sfc needs no earlier step;
// the file itself goes through the atomic writer.
WriteResult writeFile(const std::string& path, const Bytes& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return failure(WriteOutcome::notCreated, error.value());
    return platform::writeFileAtomically(path, bytes.data(), bytes.size());
}

// The entry's timestamp is the current time, so the zip's bytes differ from run to run. When
// adding the entry fails, the archive is still closed; an error from the close is returned as it
// is, otherwise the failure is reported as notWritten with EIO.
WriteResult writeZip(const std::string& path, const std::string& member, const Bytes& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return failure(WriteOutcome::notCreated, error.value());
    ZipWriter zip(path);
    if (!zip.addEntry(member, bytes.data(), bytes.size(),
                      platform::toDosDateTime(std::time(nullptr)))) {
        const WriteResult closed = zip.close();
        return closed.ok() ? failure(WriteOutcome::notWritten, EIO) : closed;
    }
    return zip.close();
}

Bytes gzip(const Bytes& bytes) {
    z_stream stream{};
    // Window bits of 15 + 16 make zlib write a gzip wrapper rather than a zlib one, and sizing the
    // output by deflateBound lets one deflate call with Z_FINISH take the whole input.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = const_cast<uint8_t*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A zip whose download broke off half-way: its entry's data is cut and the central directory
// at its end never arrived.
WriteResult writeDamagedZip(const std::string& path, const Bytes& bytes) {
    // The zip is first written whole, then read back and rewritten with only the first half of its
    // bytes: a zip of 10,000 bytes keeps 5,000, losing its end, where the central directory lies.
    if (WriteResult whole = writeZip(path, "TOWER.SMC", bytes); !whole.ok()) return whole;
    std::optional<Bytes> written = platform::readWholeFile(path);
    if (!written) return failure(WriteOutcome::notWritten, EIO);
    return writeFile(path, slice(*written, 0, written->size() / 2));
}

constexpr Cartridge kStarPilot{"STAR PILOT", Map::lo, 1, 0x01, false, 11};
constexpr Cartridge kCaveBlaster{"CAVE BLASTER", Map::hi, 0, 0x18, true, 12};
constexpr Cartridge kPuzzleGarden{"PUZZLE GARDEN", Map::lo, 2, 0x08, true, 13};
constexpr Cartridge kRallySprint{"RALLY SPRINT", Map::hi, 9, 0x13, false, 14};
constexpr Cartridge kFrogHop{"FROG HOP", Map::lo, 6, 0x26, false, 15};
constexpr Cartridge kDungeonQuest{"DUNGEON QUEST", Map::lo, 1, 0x17, true, 16};
constexpr Cartridge kTinyTennis{"TINY TENNIS", Map::lo, 0, 0x29, false, 17};
constexpr Cartridge kSkyCastle{"SKY CASTLE", Map::hiFast, 8, 0x1F, true, 18};
constexpr Cartridge kTowerOfBits{"TOWER OF BITS", Map::lo, 1, 0x0A, false, 19};

constexpr size_t kSmall = 256 * 1024;
constexpr size_t kLarge = 512 * 1024;

// Each file of the collection, below the ROM folder, with what writes it there.
struct DemoFile {
    const char* path;
    std::function<WriteResult(const std::string& at)> write;
};

std::vector<DemoFile> demoFiles() {
    const auto raw = [](const Cartridge& c, size_t bytes, bool copierHeader = false) {
        return [&c, bytes, copierHeader](const std::string& at) {
            return writeFile(at, image(c, bytes, copierHeader));
        };
    };
    // The split set: part 1 whole with its copier header, each later part with a copy of it.
    const auto dungeonPart = [](size_t n) {
        return [n](const std::string& at) {
            // Each part holds 128 KiB of the 256 KiB body: part n takes the body from header size
            // + n × 131072, so DUNGEON.2 starts at header size + 131072. Every part rebuilds the
            // whole image to cut its piece.
            const size_t partBytes = kSmall / 2;
            const Bytes dungeon = image(kDungeonQuest, kSmall, true);
            Bytes part = slice(dungeon, 0, test::kCopierHeaderSize);
            const Bytes body = slice(dungeon, test::kCopierHeaderSize + n * partBytes, partBytes);
            part.insert(part.end(), body.begin(), body.end());
            return writeFile(at, part);
        };
    };
    // Both Star Pilot entries build the same cartridge at the same size, so the two files are
    // alike byte for byte; the other cartridges differ by seed and header.
    return {
        {kDemoDuplicateOriginal, raw(kStarPilot, kSmall)},
        {kDemoDuplicateCopy, raw(kStarPilot, kSmall)},
        {"Japan/Cave Blaster.sfc", raw(kCaveBlaster, kLarge)},
        {"Japan/Tiny Tennis.smc", raw(kTinyTennis, kSmall)},
        {"Europe/Puzzle Garden.fig", raw(kPuzzleGarden, kSmall, true)},
        {"Europe/Sky Castle.sfc", raw(kSkyCastle, kLarge)},
        {"Rally Sprint.zip",
         [](const std::string& at) {
             return writeZip(at, "RALLY.SFC", image(kRallySprint, kLarge));
         }},
        {"Frog Hop.smz",
         [](const std::string& at) { return writeFile(at, gzip(image(kFrogHop, kSmall))); }},
        {"Dungeon Quest/DUNGEON.1", dungeonPart(0)},
        {"Dungeon Quest/DUNGEON.2", dungeonPart(1)},
        {kDemoDamagedZip,
         [](const std::string& at) { return writeDamagedZip(at, image(kTowerOfBits, kSmall)); }},
    };
}

}  // namespace

std::vector<std::string> demoLibraryFiles() {
    std::vector<std::string> paths;
    for (const DemoFile& file : demoFiles()) paths.push_back(file.path);
    return paths;
}

// Files written before a failure stay on disk; a default result is returned once every file is
// written.
WriteResult writeDemoLibrary(const std::string& romFolder) {
    for (const DemoFile& file : demoFiles())
        if (WriteResult result = file.write(platform::joinPath(romFolder, file.path)); !result.ok())
            return result;
    return {};
}

}  // namespace qvr::demo
