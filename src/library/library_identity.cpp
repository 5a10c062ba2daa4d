/*
 * Finds each rescanned game among the earlier ones through a map from image key to earlier
 * indexes, then lets a series of place rules choose among copies of one image. keepGameIdentities
 * runs that match twice: once against the previous library, to carry each game's options over, and
 * once against the identities the marks hold, to collect the marks whose game now sits somewhere
 * else.
 */
#include "library/library_identity.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/ascii_case.h"

namespace qvr {
namespace {

uint64_t imageKey(const GameIdentity& game) {
    // The key is the CRC shifted up 32 bits, ORed with the size: CRC 1 and size 16 give
    // 4294967312.
    return uint64_t(game.imageCrc) << 32 | game.imageSize;
}

std::string_view baseName(const std::string& fileName) {
    // Everything before the last dot, so "a.b.zip" gives "a.b". With no dot, rfind gives npos and
    // substr keeps the whole name. The view points into fileName, so it is used only while that
    // string lives.
    return std::string_view(fileName).substr(0, fileName.rfind('.'));
}

bool samePlace(const GameIdentity& a, const GameIdentity& b) {
    return platform::equalsIgnoreCase(a.subfolder, b.subfolder) &&
           platform::equalsIgnoreCase(a.fileName, b.fileName) &&
           platform::equalsIgnoreCase(a.memberName, b.memberName);
}

bool sameBaseName(const GameIdentity& a, const GameIdentity& b) {
    return platform::equalsIgnoreCase(baseName(a.fileName), baseName(b.fileName));
}

bool sameFolderAndBaseName(const GameIdentity& a, const GameIdentity& b) {
    return platform::equalsIgnoreCase(a.subfolder, b.subfolder) && sameBaseName(a, b);
}

// The last rule accepts any untaken copy of the same image, so leftovers pair up in earlier's
// index order.
bool anyPlace(const GameIdentity&, const GameIdentity&) { return true; }

using PlaceRule = std::function<bool(const GameIdentity&, const GameIdentity&)>;

}  // namespace

std::vector<int> matchIdentities(const std::vector<GameIdentity>& earlier,
                                 const std::vector<GameIdentity>& fresh) {
    std::unordered_map<uint64_t, std::vector<int>> earlierByImage;
    for (size_t i = 0; i < earlier.size(); ++i)
        earlierByImage[imageKey(earlier[i])].push_back(int(i));

    std::vector<int> found(fresh.size(), -1);
    std::vector<bool> taken(earlier.size(), false);
    // Each rule runs over every fresh game before the next rule is tried. A copy still in its own
    // place is therefore claimed by its own game before a looser rule could give it to another
    // copy of the same image.
    const PlaceRule rules[] = {samePlace, sameFolderAndBaseName, sameBaseName, anyPlace};
    for (const PlaceRule& rule : rules) {
        for (size_t f = 0; f < fresh.size(); ++f) {
            if (found[f] >= 0) continue;
            const auto candidates = earlierByImage.find(imageKey(fresh[f]));
            if (candidates == earlierByImage.end()) continue;
            // Candidates are kept in earlier's index order, and the first untaken one the rule
            // accepts wins. Marking it taken stops two fresh games from being found again as one
            // earlier game.
            for (int e : candidates->second) {
                if (taken[size_t(e)] || !rule(earlier[size_t(e)], fresh[f])) continue;
                found[f] = e;
                taken[size_t(e)] = true;
                break;
            }
        }
    }
    return found;
}

bool keepGameIdentities(GameLibrary& previous, GameLibrary& rescanned, GameMarks& marks) {
    std::vector<GameIdentity> fresh;
    fresh.reserve(rescanned.games.size());
    for (const auto& game : rescanned.games) fresh.push_back(identityOf(*game));

    std::vector<GameIdentity> earlier;
    earlier.reserve(previous.games.size());
    for (const auto& game : previous.games) earlier.push_back(identityOf(*game));
    const std::vector<int> wasGame = matchIdentities(earlier, fresh);
    for (size_t f = 0; f < fresh.size(); ++f) {
        RomInfo& game = *rescanned.games[f];
        // Options move over only to a game that has none yet, and only when a match was found.
        if (wasGame[f] >= 0 && !game.options)
            game.options = std::move(previous.games[size_t(wasGame[f])]->options);
    }

    earlier.clear();
    // earlier is reused here, so the indexes in wasMarked and in moves are positions in
    // marks.all().
    for (const GameMark& mark : marks.all()) earlier.push_back(mark.game);
    const std::vector<int> wasMarked = matchIdentities(earlier, fresh);
    std::vector<std::pair<size_t, GameIdentity>> moves;
    for (size_t f = 0; f < fresh.size(); ++f)
        if (wasMarked[f] >= 0 && !(earlier[size_t(wasMarked[f])] == fresh[f]))
            moves.emplace_back(size_t(wasMarked[f]), fresh[f]);
    marks.moveTo(moves);
    return !moves.empty();
}

}  // namespace qvr
