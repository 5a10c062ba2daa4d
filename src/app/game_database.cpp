#include "app/game_database.h"

#include "archive/zip_archive.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kEntryName[] = "gamelist";
constexpr size_t kHeaderSize = 28;
constexpr size_t kMinRecordSize = RomInfo::kStoredSize + 2 + 2 + 2 + 1;
constexpr size_t kMinNodeSize = 18;
// Far beyond any real collection; a larger entry is a damaged database, not an allocation.
constexpr uint64_t kMaxEntrySize = uint64_t(512) << 20;

std::vector<SideListNode>* sideLists(GameLibrary& library, size_t i) {
    std::vector<SideListNode>* lists[] = {&library.zipsWithErrors, &library.duplicates,
                                          &library.zipsWithoutRoms, &library.zipsWithMultipleRoms};
    return lists[i];
}
constexpr size_t kSideListCount = 4;

std::string readText(ByteReader& in) { return in.text(in.u16()); }

void writeText(ByteWriter& out, const std::string& text) {
    // A 16-bit length is the format's limit; paths never come near it.
    size_t length = std::min<size_t>(text.size(), 0xFFFF);
    out.u16(uint16_t(length));
    out.bytes(text.data(), length);
}

std::unique_ptr<RomInfo> readRecord(ByteReader& in) {
    uint8_t stored[RomInfo::kStoredSize];
    if (!in.bytes(stored, sizeof stored)) return nullptr;
    auto game = std::make_unique<RomInfo>();
    game->fromStoredBytes(stored);
    game->fileName = readText(in);
    game->memberName = readText(in);
    game->subfolder = readText(in);
    if (in.u8() != 0) {
        game->options = std::make_unique<GameOptions>();
        in.bytes(optionBytes(*game->options), sizeof(GameOptions));
    }
    return in.ok() ? std::move(game) : nullptr;
}

bool readSideList(ByteReader& in, std::vector<SideListNode>& list) {
    int32_t count = in.i32();
    if (!in.ok() || count < 0 || size_t(count) > in.remaining() / kMinNodeSize) return false;
    list.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        SideListNode node;
        in.skip(4);  // path slot
        node.value = in.i32();
        node.japaneseFlag = in.u8();
        in.skip(3 + 4);  // padding and link slot
        node.path = readText(in);
        if (!in.ok()) return false;
        list.push_back(std::move(node));
    }
    return true;
}

// Each unique image is one of the records: counts beyond them (or below zero) come from a
// damaged or forged database, and would overflow the sums that the report makes of them.
bool uniqueCountsFit(const GameLibrary& library) {
    return library.uniqueJapCount >= 0 && library.uniqueNonJapCount >= 0 &&
           int64_t(library.uniqueJapCount) + library.uniqueNonJapCount <= library.gameCount();
}

bool parseLibrary(ByteReader& in, GameLibrary& library, bool reload) {
    library.nonJapStoredMB = in.f32();
    library.nonJapUncompressedMB = in.f32();
    library.japStoredMB = in.f32();
    library.japUncompressedMB = in.f32();
    library.uniqueJapCount = in.i32();
    library.uniqueNonJapCount = in.i32();
    int32_t gameCount = in.i32();
    if (!in.ok() || gameCount < 0) return false;
    // A database that describes no games is an empty library, whatever its totals say.
    if (gameCount == 0) {
        clearLibrary(library);
        return true;
    }
    if (size_t(gameCount) > in.remaining() / kMinRecordSize) return false;
    library.games.reserve(size_t(gameCount));
    for (int32_t i = 0; i < gameCount; ++i) {
        auto game = readRecord(in);
        if (!game) return false;
        library.games.push_back(std::move(game));
    }
    if (!uniqueCountsFit(library)) return false;
    if (reload) return true;
    for (size_t i = 0; i < kSideListCount; ++i)
        if (!readSideList(in, *sideLists(library, i))) return false;
    return true;
}

}  // namespace

bool decodeLibrary(const std::vector<uint8_t>& entry, GameLibrary& library, bool reload) {
    clearLibrary(library);
    ByteReader in(entry.data(), entry.size());
    if (parseLibrary(in, library, reload)) return true;
    clearLibrary(library);
    return false;
}

std::vector<uint8_t> encodeLibrary(GameLibrary& library, const GameOptions& defaultOptions) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderSize + library.games.size() * 128);
    ByteWriter out(bytes);
    out.f32(library.nonJapStoredMB);
    out.f32(library.nonJapUncompressedMB);
    out.f32(library.japStoredMB);
    out.f32(library.japUncompressedMB);
    out.i32(library.uniqueJapCount);
    out.i32(library.uniqueNonJapCount);
    out.i32(library.gameCount());
    for (auto& game : library.games) {
        uint8_t stored[RomInfo::kStoredSize];
        game->toStoredBytes(stored);
        out.bytes(stored, sizeof stored);
        writeText(out, game->fileName);
        writeText(out, game->memberName);
        writeText(out, game->subfolder);
        // A game keeps its own options only while they differ from the general ones.
        if (game->options && sameOptions(*game->options, defaultOptions)) game->options.reset();
        out.u8(game->options ? 1 : 0);
        if (game->options) out.bytes(optionBytes(*game->options), sizeof(GameOptions));
    }
    for (size_t i = 0; i < kSideListCount; ++i) {
        const auto& list = *sideLists(library, i);
        out.i32(int32_t(list.size()));
        for (const auto& node : list) {
            out.u32(0);
            out.i32(node.value);
            out.u8(node.japaneseFlag);
            out.zeros(3 + 4);
            writeText(out, node.path);
        }
    }
    return bytes;
}

LibraryLoadResult readLibraryFile(const std::string& path, GameLibrary& library, bool reload) {
    clearLibrary(library);
    auto resolved = platform::resolvePath(path);
    UnzipArchive archive(resolved.value_or(path));
    if (!archive.isOpen()) return LibraryLoadResult::notOpened;
    std::vector<uint8_t> entry;
    // The entry's name is not examined: the first entry is the database.
    if (!archive.goToFirst().ok() || !archive.readCurrent(entry, kMaxEntrySize).ok())
        return LibraryLoadResult::crcError;
    archive.close();
    return decodeLibrary(entry, library, reload) ? LibraryLoadResult::loaded
                                                 : LibraryLoadResult::crcError;
}

platform::WriteResult saveLibrary(const std::string& path, GameLibrary& library,
                                  const GameOptions& defaultOptions) {
    const std::vector<uint8_t> entry = encodeLibrary(library, defaultOptions);
    // The file that loading finds (its name in any case) is the one replaced.
    ZipWriter zip(platform::resolvePath(path).value_or(path));
    // The entry carries no real time stamp: all-zero date fields.
    zip.addEntry(kEntryName, entry.data(), entry.size(), 0);
    return zip.close();
}

}  // namespace qvr
