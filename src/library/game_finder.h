#pragma once
// Finding a game in the list as the user types: a piece of text found anywhere in the name the
// list shows or in the game's internal name (its cartridge title), without regard to case or
// accents ("pokemon" finds "Pokémon").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/game_list.h"

namespace qvr {

// Lower case, with the accents of Latin letters (UTF-8) dropped; other bytes as they are.
std::string foldForFinding(std::string_view text);

// The title bytes of the cartridge header up to the first zero byte.
std::string internalName(const RomInfo& game);

class GameFinder {
public:
    // The keys of every item are folded once, so that each keystroke only compares.
    explicit GameFinder(const std::vector<GameListItem>& items);

    // The positions (in the items' order) of the items that `query` finds; every item when
    // the query is empty.
    std::vector<size_t> find(std::string_view query) const;
    size_t size() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;  // the folded list text and internal name, '\n' between
};

}  // namespace qvr
