/*
 * Reads the file the emulator is started with, capped at 8 MiB, and picks its content by its first
 * bytes: a zip's first member, a gzip stream's data, or the bytes as they are. It then analyses
 * that raw image and returns the first value of gameFactValues, trimmed of trailing spaces and
 * NULs, or the file's base name when nothing usable comes out.
 */
#include "demo/cartridge_title.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "archive/zip_archive.h"
#include "platform/file_system.h"
#include "report/game_facts.h"
#include "rom/rom_analysis.h"

namespace qvr::demo {

namespace {

using Bytes = std::vector<uint8_t>;

// No cartridge is larger: more is not read.
constexpr size_t kMaxImageBytes = 8 << 20;

bool startsWith(const Bytes& bytes, std::initializer_list<uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

std::optional<Bytes> firstZipMember(const std::string& path) {
    UnzipArchive zip(path);
    Bytes member;
    // Failing to open the archive, reach its first member or read it gives nullopt.
    if (!zip.isOpen() || !zip.goToFirst().ok() || !zip.readCurrent(member, kMaxImageBytes).ok())
        return std::nullopt;
    return member;
}

std::optional<Bytes> gunzipped(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // The cap sets the buffer size, so longer data is cut at 8 MiB; a 1 MiB stream reads 1048576
    // bytes and the vector shrinks to that.
    Bytes bytes(kMaxImageBytes);
    const int read = gzread(file, bytes.data(), unsigned(bytes.size()));
    gzclose(file);
    if (read < 0) return std::nullopt;
    bytes.resize(size_t(read));
    return bytes;
}

std::optional<Bytes> imageBytes(const std::string& path) {
    std::optional<Bytes> bytes = platform::readWholeFile(path, kMaxImageBytes);
    if (!bytes) return std::nullopt;
    // These are the zip local-header and gzip signatures; in either case the file is opened again
    // by path.
    if (startsWith(*bytes, {'P', 'K', 3, 4})) return firstZipMember(path);
    if (startsWith(*bytes, {0x1F, 0x8B})) return gunzipped(path);
    return bytes;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

std::string cartridgeTitle(const std::string& romPath) {
    const std::string name = platform::baseName(romPath);
    std::optional<Bytes> bytes = imageBytes(romPath);
    if (!bytes || bytes->empty()) return name;
    const RomInfo info = analyseRawImage(std::move(*bytes), name);
    const std::string title = trimmed(gameFactValues(info)[0]);
    // A title that is all padding also falls back to the file name.
    return title.empty() ? name : title;
}

}  // namespace qvr::demo
