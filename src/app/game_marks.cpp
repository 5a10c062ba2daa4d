/*
 * Keeps each game's favourite flag and play history, keyed by image CRC, size and case-folded
 * names, and stores them in a small binary file. GameMarks holds the marks in a vector with a map
 * from key to position. reindex rebuilds both whenever a mark may be dropped or rekeyed, while
 * markOf only appends. Decoding keeps the marks read before any damage.
 */
#include "app/game_marks.h"

#include <limits>
#include <ostream>

#include "platform/ascii_case.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"

namespace qvr {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'R', 'M', 'A', 'R', 'K', 'S'};
constexpr uint32_t kVersion = 1;
constexpr uint8_t kFavouriteFlag = 1;
// A file that readWholeFile cannot return within this limit counts as damaged.
constexpr uint64_t kLargestFile = 64u << 20;

// File names compare without regard to case, so the key does too.
std::string keyOf(const GameIdentity& game) {
    // CRC 305419896, size 1024, subfolder "sfc", file "hero.zip" and member "Hero.smc" give
    // "305419896:1024/SFC/HERO.ZIP/HERO.SMC".
    std::string key = std::to_string(game.imageCrc) + ':' + std::to_string(game.imageSize);
    for (const std::string* text : {&game.subfolder, &game.fileName, &game.memberName}) {
        key += '/';
        for (char c : *text) key += platform::asciiUpper(c);
    }
    return key;
}

bool isEmpty(const GameMark& mark) { return !mark.favourite && mark.history.runs == 0; }

// Only texts that fitsStored admits reach here, so the 16-bit length holds the whole size.
void writeText(ByteWriter& out, const std::string& text) {
    out.u16(uint16_t(text.size()));
    out.text(text);
}

void writeU64(ByteWriter& out, uint64_t value) {
    out.u32(uint32_t(value));
    out.u32(uint32_t(value >> 32));
}

uint64_t readU64(ByteReader& in) {
    const uint64_t low = in.u32();
    return low | uint64_t(in.u32()) << 32;
}

bool fitsStored(const GameIdentity& game) {
    constexpr size_t kLongest = std::numeric_limits<uint16_t>::max();
    return game.subfolder.size() <= kLongest && game.fileName.size() <= kLongest &&
           game.memberName.size() <= kLongest;
}

}  // namespace

GameMarks::GameMarks(std::vector<GameMark> marks) : marks_(std::move(marks)) { reindex(); }

// Drops empty marks and later duplicates of a key, then rebuilds the map against the compacted
// vector; positions handed out earlier no longer hold.
void GameMarks::reindex() {
    index_.clear();
    std::vector<GameMark> kept;
    kept.reserve(marks_.size());
    // One mark per identity: a later one for the same game adds nothing the first lacks.
    for (GameMark& mark : marks_)
        if (!isEmpty(mark) && index_.emplace(keyOf(mark.game), kept.size()).second)
            kept.push_back(std::move(mark));
    marks_ = std::move(kept);
}

const GameMark* GameMarks::find(const GameIdentity& game) const {
    const auto found = index_.find(keyOf(game));
    return found == index_.end() ? nullptr : &marks_[found->second];
}

bool GameMarks::isFavourite(const RomInfo& game) const {
    const GameMark* mark = find(game);
    return mark && mark->favourite;
}

PlayHistory GameMarks::history(const RomInfo& game) const {
    const GameMark* mark = find(game);
    return mark ? mark->history : PlayHistory{};
}

// Returns the existing mark or appends an empty one; the reference lasts only until marks_ next
// grows or is reindexed.
GameMark& GameMarks::markOf(const GameIdentity& game) {
    const auto [at, added] = index_.emplace(keyOf(game), marks_.size());
    if (added) marks_.push_back({game, false, {}});
    return marks_[at->second];
}

void GameMarks::setFavourite(const RomInfo& game, bool favourite) {
    // Clearing the flag of a game without a mark returns here, so no empty mark is created.
    if (isFavourite(game) == favourite) return;
    markOf(identityOf(game)).favourite = favourite;
    if (!favourite) reindex();  // a mark with nothing left in it goes
}

bool GameMarks::recordRun(const RomInfo& game, std::chrono::system_clock::time_point start,
                          std::chrono::system_clock::time_point end) {
    const auto played = std::chrono::duration_cast<std::chrono::seconds>(end - start);
    if (played < kShortestPlay) return false;
    PlayHistory& history = markOf(identityOf(game)).history;
    ++history.runs;
    history.lastPlayed =
        std::chrono::duration_cast<std::chrono::seconds>(end.time_since_epoch()).count();
    history.secondsPlayed += uint64_t(played.count());
    return true;
}

void GameMarks::moveTo(const std::vector<std::pair<size_t, GameIdentity>>& moves) {
    if (moves.empty()) return;
    // Each index is a position in all() as it is now; reindex then rekeys the marks, keeping the
    // first when two share a key.
    for (const auto& [index, game] : moves) marks_[index].game = game;
    reindex();
}

std::vector<uint8_t> encodeGameMarks(const GameMarks& marks) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.bytes(kMagic, sizeof kMagic);
    out.u32(kVersion);
    std::vector<const GameMark*> stored;
    for (const GameMark& mark : marks.all())
        if (fitsStored(mark.game)) stored.push_back(&mark);
    out.u32(uint32_t(stored.size()));
    for (const GameMark* mark : stored) {
        out.u32(mark->game.imageCrc);
        out.u32(mark->game.imageSize);
        writeText(out, mark->game.subfolder);
        writeText(out, mark->game.fileName);
        writeText(out, mark->game.memberName);
        out.u8(mark->favourite ? kFavouriteFlag : 0);
        out.u32(mark->history.runs);
        writeU64(out, uint64_t(mark->history.lastPlayed));
        writeU64(out, mark->history.secondsPlayed);
    }
    return bytes;
}

MarksRead decodeGameMarks(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes.data(), bytes.size());
    char magic[sizeof kMagic] = {};
    in.bytes(magic, sizeof magic);
    const uint32_t version = in.u32();
    const uint32_t count = in.u32();
    MarksRead result;
    result.state = MarksFileState::damaged;
    if (!in.ok() || !std::equal(magic, magic + sizeof magic, kMagic) || version != kVersion)
        return result;
    std::vector<GameMark> marks;
    for (uint32_t i = 0; i < count; ++i) {
        GameMark mark;
        mark.game.imageCrc = in.u32();
        mark.game.imageSize = in.u32();
        mark.game.subfolder = in.text(in.u16());
        mark.game.fileName = in.text(in.u16());
        mark.game.memberName = in.text(in.u16());
        mark.favourite = (in.u8() & kFavouriteFlag) != 0;
        mark.history.runs = in.u32();
        mark.history.lastPlayed = int64_t(readU64(in));
        mark.history.secondsPlayed = readU64(in);
        // Reading stops at the first record that runs past the end; the records before it are
        // kept.
        if (!in.ok()) break;
        marks.push_back(std::move(mark));
    }
    // Only a file consumed exactly counts as read; a short file or one with trailing bytes keeps
    // its marks but is reported damaged.
    if (in.ok() && in.atEnd()) result.state = MarksFileState::read;
    result.marks = GameMarks(std::move(marks));
    return result;
}

MarksRead readGameMarks(const std::string& path) {
    if (!platform::fileExists(path)) return {};
    const auto bytes = platform::readWholeFile(path, kLargestFile);
    if (!bytes) return {GameMarks(), MarksFileState::damaged};
    return decodeGameMarks(*bytes);
}

std::string marksDamagedNote(const std::string& path, size_t marksKept) {
    return "qvr: the favourites and play history file \"" + path + "\" is damaged; " +
           std::to_string(marksKept) +
           " games' marks were read from it, the rest is lost (the library is not affected)";
}

GameMarks loadGameMarks(const std::string& path, std::ostream& notes) {
    MarksRead read = readGameMarks(path);
    if (read.state == MarksFileState::damaged)
        notes << marksDamagedNote(path, read.marks.all().size()) << "\n";
    return std::move(read.marks);
}

platform::WriteResult saveGameMarks(const std::string& path, const GameMarks& marks) {
    // With no marks and no file nothing is written; an existing file is still rewritten when the
    // marks become empty, so removed marks stay removed.
    if (marks.empty() && !platform::fileExists(path)) return {};
    const std::vector<uint8_t> bytes = encodeGameMarks(marks);
    return platform::writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace qvr
