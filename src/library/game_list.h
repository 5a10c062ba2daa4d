#pragma once
// The rules behind the game list: which records are listed, under which text, in which order,
// which item is selected, and the library-size text.
#include <cstddef>
#include <string>
#include <vector>

#include "model/frontend_settings.h"
#include "model/game_library.h"

namespace qvr {

struct GameListItem {
    std::string text;
    const RomInfo* game = nullptr;
    size_t position = 0;  // the record's place in library.games: how the window's list names it
};

// A record is listed when (showJapanese and Japanese) or (showNonJapanese and not Japanese).
bool isListed(const RomInfo& game, const FrontendSettings& settings);
// memberName when nameDisplay is internalName and there is one, otherwise fileName.
std::string displayName(const RomInfo& game, const FrontendSettings& settings);
// ASCII case-insensitive ordering of list texts, as a sorted list control keeps them.
bool listTextLess(const std::string& a, const std::string& b);

// The listed records with their texts, sorted without regard to case (equal texts keep
// library order).
std::vector<GameListItem> buildGameList(const GameLibrary& library,
                                        const FrontendSettings& settings);

// "%.2f GB" / "%.2f MB" of the on-disk total of the listed countries, with
// " (Uncompressed - ...)" appended when the uncompressed total differs; single precision.
std::string librarySizeText(const GameLibrary& library, const FrontendSettings& settings);

// The item to select after loading: none (-1) for an empty list; `selectedIndex` when not a
// reload and valid; otherwise 0.
int initialSelection(int itemCount, int selectedIndex, bool reload);

}  // namespace qvr
