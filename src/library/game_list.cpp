/*
 * Derives the game list from the library: records pass the country filter, take their display name
 * and are stably sorted by an ASCII case-insensitive comparison, each keeping its index in
 * library.games. It also formats the size total of the shown countries and picks the selection
 * after a load.
 */
#include "library/game_list.h"

#include <algorithm>
#include <cstdio>

namespace qvr {

namespace {

unsigned char foldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// "%.2f GB" above 1024 MB, otherwise "%.2f MB"; the division stays in single precision.
std::string sizeText(float megabytes) {
    char text[64];
    // E.g. 1536 MB gives "1.50 GB", while exactly 1024 MB stays "1024.00 MB".
    if (megabytes > 1024.0f)
        std::snprintf(text, sizeof text, "%.2f GB", double(megabytes / 1024.0f));
    else
        std::snprintf(text, sizeof text, "%.2f MB", double(megabytes));
    return text;
}

}  // namespace

bool isListed(const RomInfo& game, const FrontendSettings& settings) {
    return (settings.showJapanese && game.isJapanese()) ||
           (settings.showNonJapanese && !game.isJapanese());
}

std::string displayName(const RomInfo& game, const FrontendSettings& settings) {
    if (settings.nameDisplay == NameDisplay::internalName && game.hasMemberName())
        return game.memberName;
    return game.fileName;
}

bool listTextLess(const std::string& a, const std::string& b) {
    // Bytes are compared unsigned after folding only A-Z, so "abc" sorts before "ABD", and
    // non-ASCII bytes sort after all ASCII.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return foldCase(static_cast<unsigned char>(x)) < foldCase(static_cast<unsigned char>(y));
    });
}

std::vector<GameListItem> buildGameList(const GameLibrary& library,
                                        const FrontendSettings& settings) {
    std::vector<GameListItem> items;
    items.reserve(library.games.size());
    for (size_t position = 0; position < library.games.size(); ++position) {
        const RomInfo& game = *library.games[position];
        if (isListed(game, settings))
            items.push_back({displayName(game, settings), &game, position});
    }
    std::stable_sort(items.begin(), items.end(), [](const GameListItem& a, const GameListItem& b) {
        return listTextLess(a.text, b.text);
    });
    return items;
}

std::string librarySizeText(const GameLibrary& library, const FrontendSettings& settings) {
    float stored = 0.0f;
    float uncompressed = 0.0f;
    // Each shown country adds its own totals; with neither country shown both sums stay 0 and the
    // text is "0.00 MB".
    if (settings.showJapanese) {
        stored += library.japStoredMB;
        uncompressed += library.japUncompressedMB;
    }
    if (settings.showNonJapanese) {
        stored += library.nonJapStoredMB;
        uncompressed += library.nonJapUncompressedMB;
    }
    std::string text = sizeText(stored);
    // The float sums are compared exactly: the second figure is left out only when both totals
    // come out identical.
    if (uncompressed != stored) text += " (Uncompressed - " + sizeText(uncompressed) + ")";
    return text;
}

int initialSelection(int itemCount, int selectedIndex, bool reload) {
    if (itemCount <= 0) return -1;
    // E.g. with 5 items, selectedIndex 7 gives 0, and selectedIndex 3 also gives 0 on a reload.
    if (!reload && selectedIndex >= 0 && selectedIndex < itemCount) return selectedIndex;
    return 0;
}

}  // namespace qvr
