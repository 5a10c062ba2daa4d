#pragma once
// What the user marks and does with each game besides its options: favourites and play
// history. They live in a small file of QVR's own beside qvr.dat (never inside it), keyed by the
// game's identity, so a rescan or a compression that renames the file keeps them.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/game_identity.h"
#include "platform/atomic_file.h"

namespace qvr {

inline constexpr char kGameMarksFileName[] = "qvrplay.dat";

// A run shorter than this is an emulator that failed to start the game: no play.
inline constexpr std::chrono::seconds kShortestPlay{5};

struct PlayHistory {
    uint32_t runs = 0;
    int64_t lastPlayed = 0;  // end of the last run, seconds since 1970 (UTC); 0 = never played
    uint64_t secondsPlayed = 0;
    bool operator==(const PlayHistory&) const = default;
};

struct GameMark {
    GameIdentity game;
    bool favourite = false;
    PlayHistory history;
    bool operator==(const GameMark&) const = default;
};

class GameMarks {
public:
    GameMarks() = default;
    explicit GameMarks(std::vector<GameMark> marks);

    // The mark of the game at exactly this identity, null when it has none.
    const GameMark* find(const GameIdentity& game) const;
    const GameMark* find(const RomInfo& game) const { return find(identityOf(game)); }
    bool isFavourite(const RomInfo& game) const;
    PlayHistory history(const RomInfo& game) const;

    void setFavourite(const RomInfo& game, bool favourite);
    // Counts a run that lasted from `start` to `end`; a run shorter than kShortestPlay counts as
    // no play and changes nothing (false).
    bool recordRun(const RomInfo& game, std::chrono::system_clock::time_point start,
                   std::chrono::system_clock::time_point end);

    const std::vector<GameMark>& all() const { return marks_; }
    // Moves marks to the identities a rescan found their games under: (index in all(), new
    // identity) pairs.
    void moveTo(const std::vector<std::pair<size_t, GameIdentity>>& moves);
    bool empty() const { return marks_.empty(); }

private:
    GameMark& markOf(const GameIdentity& game);
    void reindex();

    std::vector<GameMark> marks_;
    std::unordered_map<std::string, size_t> index_;
};

enum class MarksFileState {
    missing,  // no file yet: nothing marked
    read,
    damaged,  // the marks read before the damage are kept; the rest of the file is lost
};

struct MarksRead {
    GameMarks marks;
    MarksFileState state = MarksFileState::missing;
};

// Reads the file tolerantly: whatever it holds, it never fails the caller.
MarksRead readGameMarks(const std::string& path);
// The note a damaged file leaves on standard error.
std::string marksDamagedNote(const std::string& path, size_t marksKept);
// readGameMarks, with the note of a damaged file written to `notes`.
GameMarks loadGameMarks(const std::string& path, std::ostream& notes);

std::vector<uint8_t> encodeGameMarks(const GameMarks& marks);
MarksRead decodeGameMarks(const std::vector<uint8_t>& bytes);

// Writes the file through the atomic writer; with no marks and no file there is nothing to write.
platform::WriteResult saveGameMarks(const std::string& path, const GameMarks& marks);

}  // namespace qvr
