/*
 * Builds the search keys of the game list and matches typed queries against them. Folding
 * lower-cases ASCII letters and replaces the two-byte UTF-8 letters U+00C0..U+017F by the base
 * letters from a table. GameFinder folds each item's list text and cartridge title once, joined by
 * a newline. find folds the query the same way and searches for it as a plain substring of every
 * key.
 */
#include "library/game_finder.h"

#include <algorithm>
#include <cstdint>

namespace qvr {
namespace {

// The base letters of U+00C0 to U+017F, one entry per code point; '\0' keeps the character.
// Ligatures and the few letters without one base letter fold to their usual spelling.
constexpr std::string_view kLatinBases[] = {
    // U+00C0..U+00FF
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  //
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",  //
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  //
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",   //
    // U+0100..U+017F
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",    //
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",    //
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",    //
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",  //
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",    //
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",  //
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",    //
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",    //
};
constexpr uint32_t kFirstLatin = 0xC0;
// The table must hold exactly one entry per code point from U+00C0 to U+017F, 192 in all, so that
// code minus kFirstLatin indexes it.
static_assert(std::size(kLatinBases) == 0x180 - kFirstLatin);

}  // namespace

std::string foldForFinding(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 'A' && lead <= 'Z') {
            folded += char(lead - 'A' + 'a');
            continue;
        }
        // A two-byte UTF-8 sequence of U+00C0..U+017F: its base letter.
        if ((lead == 0xC3 || lead == 0xC4 || lead == 0xC5) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if ((next & 0xC0) == 0x80) {
                // E.g. é is C3 A9: (0x03 << 6) | 0x29 = 0xE9, which is index 0x29 in the table and
                // gives "e".
                const uint32_t code = uint32_t(lead & 0x1F) << 6 | (next & 0x3F);
                // An empty entry keeps the character: the lead byte is copied below and the
                // continuation byte on the next turn.
                if (code >= kFirstLatin && !kLatinBases[code - kFirstLatin].empty()) {
                    folded += kLatinBases[code - kFirstLatin];
                    ++i;
                    continue;
                }
            }
        }
        folded += char(lead);
    }
    return folded;
}

std::string internalName(const RomInfo& game) {
    const auto& title = game.header.title;
    const auto end = std::find(title.begin(), title.end(), uint8_t(0));
    return std::string(title.begin(), end);
}

GameFinder::GameFinder(const std::vector<GameListItem>& items) {
    keys_.reserve(items.size());
    // Keys keep the items' order, so a key's index is the item's position in the vector given
    // here.
    for (const GameListItem& item : items)
        keys_.push_back(foldForFinding(item.text) + '\n' +
                        foldForFinding(internalName(*item.game)));
}

std::vector<size_t> GameFinder::find(std::string_view query) const {
    const std::string wanted = foldForFinding(query);
    std::vector<size_t> found;
    found.reserve(keys_.size());
    // The separator never matches: a query is one line.
    const bool oneLine = wanted.find('\n') == std::string::npos;
    // A query containing a newline finds nothing, since it could otherwise match across the
    // boundary between list text and internal name.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (wanted.empty() || (oneLine && keys_[i].find(wanted) != std::string::npos))
            found.push_back(i);
    return found;
}

}  // namespace qvr
