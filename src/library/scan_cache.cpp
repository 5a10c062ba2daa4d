/*
 * Persists per-item scan findings between runs in one check-summed file. load reads the previous
 * file into previous_, rejecting it as damaged or foreign before any entry is trusted. During the
 * scan, reuse hands back an entry whose recorded input stamps equal the current ones, and remember
 * stores fresh findings that are settled and still unchanged; both put entries into next_, and
 * save writes only next_. Findings travel as a separately encoded blob inside each entry.
 */
#include "library/scan_cache.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

#include "library/scan_names.h"
#include "platform/ascii_case.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'R', 'S', 'C', 'A', 'N', '\x1a'};
// Part of the header; a different value makes load report the cache as foreign.
constexpr uint32_t kFormat = 1;
// Raise whenever a change to the scan or to the analysis makes other findings from the same
// files: every cache written before then is foreign and the next scan reads everything.
constexpr char kScanVersion[] = "qvr " QVR_VERSION " scan 1";

enum FindingFlags : uint8_t { kHasRecord = 1, kWithoutRoms = 2, kExamined = 4 };

// A 64-bit value goes out as two 32-bit halves, low half first; getU64 reads them back in that
// order.
void putU64(ByteWriter& out, uint64_t v) {
    out.u32(uint32_t(v));
    out.u32(uint32_t(v >> 32));
}
uint64_t getU64(ByteReader& in) {
    const uint64_t low = in.u32();
    return low | uint64_t(in.u32()) << 32;
}
void putText(ByteWriter& out, const std::string& text) {
    out.u32(uint32_t(text.size()));
    out.text(text);
}
// Text is a 32-bit length and then its bytes; checking the length against what is left keeps a
// corrupt length from allocating a huge string.
std::string getText(ByteReader& in) {
    const uint32_t length = in.u32();
    if (length > in.remaining()) {
        in.skip(length);  // fails the reader
        return {};
    }
    return in.text(length);
}

// Five 64-bit fields make 40 bytes per stamp; with the 4-byte length of an empty name, that is the
// 44-byte minimum load checks per input.
void putStamp(ByteWriter& out, const platform::FileStamp& s) {
    putU64(out, s.device);
    putU64(out, s.fileId);
    putU64(out, s.size);
    putU64(out, uint64_t(s.modifiedNs));
    putU64(out, uint64_t(s.changedNs));
}
platform::FileStamp getStamp(ByteReader& in) {
    platform::FileStamp s;
    s.device = getU64(in);
    s.fileId = getU64(in);
    s.size = getU64(in);
    s.modifiedNs = int64_t(getU64(in));
    s.changedNs = int64_t(getU64(in));
    return s;
}

// Layout: a flag byte, then stored and uncompressed bytes, ROM count and buffer demand (29 bytes
// in all), then, with a record, its fixed stored form and three texts. The error and scan-order
// fields are not written, because worthKeeping refuses findings that have them.
std::vector<uint8_t> encodeFindings(const ItemFindings& findings) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.u8(uint8_t((findings.record ? kHasRecord : 0) | (findings.withoutRoms ? kWithoutRoms : 0) |
                   (findings.examined ? kExamined : 0)));
    putU64(out, findings.storedBytes);
    putU64(out, findings.uncompressedBytes);
    out.i32(findings.romCount);
    putU64(out, findings.bufferDemand);
    if (const RomInfo* game = findings.record.get()) {
        uint8_t stored[RomInfo::kStoredSize];
        game->toStoredBytes(stored);
        out.bytes(stored, sizeof stored);
        putText(out, game->fileName);
        putText(out, game->memberName);
        putText(out, game->subfolder);
    }
    return bytes;
}

std::optional<ItemFindings> decodeFindings(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes.data(), bytes.size());
    ItemFindings findings;
    const uint8_t flags = in.u8();
    findings.withoutRoms = (flags & kWithoutRoms) != 0;
    findings.examined = (flags & kExamined) != 0;
    findings.storedBytes = getU64(in);
    findings.uncompressedBytes = getU64(in);
    findings.romCount = in.i32();
    findings.bufferDemand = size_t(getU64(in));
    if (flags & kHasRecord) {
        uint8_t stored[RomInfo::kStoredSize];
        if (!in.bytes(stored, sizeof stored)) return std::nullopt;
        auto game = std::make_unique<RomInfo>();
        game->fromStoredBytes(stored);
        game->fileName = getText(in);
        game->memberName = getText(in);
        game->subfolder = getText(in);
        findings.record = std::move(game);
    }
    // Trailing bytes or a short read make the entry unusable, and reuse then treats it as a miss.
    if (!in.ok() || !in.atEnd()) return std::nullopt;
    return findings;
}

// Findings that the same bytes always give again. Errors and empty results may come from a
// read that failed this once.
bool worthKeeping(const ItemFindings& findings) {
    return !findings.error && !findings.needsScanOrder &&
           (findings.record != nullptr || findings.withoutRoms);
}

// A gzip file is decompressed up to the working buffer's size; one that reached the smallest
// size the buffer ever has may have been cut short by it.
bool dependsOnBufferSize(const ScanItem& item, const ItemFindings& findings) {
    const bool gzip = item.kind == ItemKind::compressedImage || item.kind == ItemKind::numberedSet;
    return gzip && findings.uncompressedBytes >= kRomBufferSize;
}

// Example: kind 2 in subfolder "A" named "X.ZIP" gives "2A/X.ZIP"; the kind digit leads, so a file
// examined as another kind does not match.
std::string cacheKey(const ScanItem& item) {
    std::string key(1, char('0' + int(item.kind)));
    key += item.folder->subfolder;
    key += '/';
    key += item.name;
    return key;
}

// The text before the last dot, which every part of a split image shares.
std::string_view setStem(std::string_view name) {
    // Example: "GAME.1" and "game.2" both give a stem ending in the dot, equal once upper-cased; a
    // name without a dot is returned whole.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot + 1);
}

}  // namespace

std::string scanCachePath(const std::string& programFolder) {
    return platform::joinPath(programFolder, kScanCacheName);
}

// Indices point into files_, which keeps the folder's listing order; on a repeated name, byName_
// keeps the first. Only names with a dot are grouped by stem.
FolderStamps::FolderStamps(std::vector<platform::StampedName> files) : files_(std::move(files)) {
    for (size_t i = 0; i < files_.size(); ++i) {
        const std::string& name = files_[i].name;
        byName_.emplace(name, i);
        if (name.find('.') != std::string::npos)
            byStem_[platform::upperCase(setStem(name))].push_back(i);
    }
}

ScanInputs FolderStamps::inputsOf(const ScanItem& item) const {
    ScanInputs inputs;
    const auto add = [&](size_t i) { inputs.files.push_back(files_[i]); };
    // Parts of a set are found by stem, so every file sharing it becomes an input; other kinds use
    // their exact name. No match leaves inputs empty, which remember refuses.
    if (item.kind == ItemKind::splitImage || item.kind == ItemKind::numberedSet) {
        auto found = byStem_.find(platform::upperCase(setStem(item.name)));
        if (found != byStem_.end())
            for (size_t i : found->second) add(i);
    } else if (auto found = byName_.find(item.name); found != byName_.end()) {
        add(found->second);
    }
    return inputs;
}

ScanCache::ScanCache(std::string romPath, int64_t settledBeforeNs)
    : romPath_(std::move(romPath)), settledBeforeNs_(settledBeforeNs) {}

CacheLoad ScanCache::load(const std::string& path) {
    // Cleared first, so a failed load leaves nothing to reuse.
    previous_.clear();
    auto file = platform::readWholeFile(path);
    if (!file) return platform::fileExists(path) ? CacheLoad::damaged : CacheLoad::missing;
    const std::vector<uint8_t>& bytes = *file;
    if (bytes.size() < sizeof kMagic + 4 ||
        !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin()))
        return CacheLoad::damaged;
    const size_t body = bytes.size() - 4;
    // The sum covers the magic and everything up to the final four bytes, which hold the stored
    // sum.
    if (uint32_t(crc32(0, bytes.data(), uInt(body))) != readLe32(bytes.data() + body))
        return CacheLoad::damaged;
    ByteReader in(bytes.data() + sizeof kMagic, body - sizeof kMagic);
    const uint32_t format = in.u32();
    const std::string version = getText(in);
    const std::string romPath = getText(in);
    if (!in.ok()) return CacheLoad::damaged;
    // A readable header with another format, version or ROM folder makes the whole file foreign.
    if (format != kFormat || version != kScanVersion || romPath != romPath_)
        return CacheLoad::foreign;
    std::unordered_map<std::string, Entry> entries;
    for (uint32_t count = in.u32(); in.ok() && count > 0; --count) {
        std::string key = getText(in);
        Entry entry;
        const uint32_t files = in.u32();
        // Each input takes at least its 44 bytes: a count beyond that is damage, not a size.
        if (files > in.remaining() / 44) return CacheLoad::damaged;
        for (uint32_t i = 0; i < files; ++i) {
            std::string name = getText(in);
            entry.inputs.push_back({std::move(name), getStamp(in)});
        }
        entry.bufferSize = getU64(in);
        const uint32_t length = in.u32();
        // Checked before resizing, so a corrupt length cannot force a large allocation.
        if (length > in.remaining()) return CacheLoad::damaged;
        entry.findings.resize(length);
        in.bytes(entry.findings.data(), length);
        entries.emplace(std::move(key), std::move(entry));
    }
    if (!in.ok() || !in.atEnd()) return CacheLoad::damaged;
    // Entries replace previous_ only once the whole file has parsed.
    previous_ = std::move(entries);
    return CacheLoad::loaded;
}

std::optional<ScanCache::Hit> ScanCache::reuse(const ScanItem& item, const ScanInputs& inputs) {
    std::string key = cacheKey(item);
    auto it = previous_.find(key);
    if (it == previous_.end()) return std::nullopt;
    const Entry& entry = it->second;
    // The four-iterator equal needs the same count, in the same order, with equal names and
    // stamps.
    const bool same = std::equal(
        entry.inputs.begin(), entry.inputs.end(), inputs.files.begin(), inputs.files.end(),
        [](const auto& a, const auto& b) { return a.name == b.name && a.stamp == b.stamp; });
    if (!same) return std::nullopt;
    auto findings = decodeFindings(entry.findings);
    if (!findings) return std::nullopt;
    // Copying the entry into next_ carries it into the saved file; entries not reused or
    // remembered are dropped on save.
    next_[std::move(key)] = entry;
    return Hit{std::move(*findings), size_t(entry.bufferSize)};
}

void ScanCache::remember(const ScanItem& item, const ScanInputs& inputs,
                         const ItemFindings& findings, size_t bufferSize) {
    // Items with no inputs are not kept, since nothing could show later that they are unchanged.
    if (!worthKeeping(findings) || inputs.files.empty()) return;
    for (const auto& file : inputs.files) {
        // Changed while it was read, or so lately that a change within the same time step of
        // the file system would go unseen.
        if (std::max(file.stamp.modifiedNs, file.stamp.changedNs) >= settledBeforeNs_) return;
        // Stamping each input again after the read catches a file that changed between the first
        // stamp and the read.
        if (platform::fileStamp(platform::joinPath(item.folder->path, file.name)) != file.stamp)
            return;
    }
    // The buffer size is kept only when the findings depend on it; 0 lets them be reused at any
    // buffer size.
    next_[cacheKey(item)] =
        Entry{inputs.files, dependsOnBufferSize(item, findings) ? bufferSize : 0,
              encodeFindings(findings)};
}

platform::WriteResult ScanCache::save(const std::string& path) const {
    // Nothing worth keeping (a tree of fresh files, or of none): no file at all.
    if (next_.empty()) {
        if (auto found = platform::resolvePath(path)) platform::deleteFile(*found);
        return {};
    }
    std::vector<uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    ByteWriter out(bytes);
    out.u32(kFormat);
    putText(out, kScanVersion);
    putText(out, romPath_);
    out.u32(uint32_t(next_.size()));
    for (const auto& [key, entry] : next_) {
        putText(out, key);
        out.u32(uint32_t(entry.inputs.size()));
        for (const auto& file : entry.inputs) {
            putText(out, file.name);
            putStamp(out, file.stamp);
        }
        putU64(out, entry.bufferSize);
        out.u32(uint32_t(entry.findings.size()));
        out.bytes(entry.findings.data(), entry.findings.size());
    }
    out.u32(uint32_t(crc32(0, bytes.data(), uInt(bytes.size()))));
    // A cache lost to a crash costs one full scan, and a torn one fails its check sum: no
    // flush is worth waiting for here.
    return platform::writeFileAtomically(path, bytes.data(), bytes.size(),
                                         platform::Durability::cached);
}

}  // namespace qvr
