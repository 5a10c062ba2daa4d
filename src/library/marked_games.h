#pragma once
// The game list seen through the user's marks: favourites only, recently played first, and the
// play history in words, as the window and qvrtool list show them.
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_marks.h"
#include "library/game_list.h"

namespace qvr {

// The favourites among the items, in their order.
std::vector<GameListItem> favouritesOnly(const std::vector<GameListItem>& items,
                                         const GameMarks& marks);

// The items that have been played, the most recently played first (equal times keep the
// items' order); at most `limit` of them when limit >= 0.
std::vector<GameListItem> recentlyPlayed(const std::vector<GameListItem>& items,
                                         const GameMarks& marks, int limit = -1);

// "2024-05-01 20:14" in local time; empty for 0 (never played).
std::string playedAtText(int64_t secondsSince1970);
// "45 s", "12 min", "1 h 05 min".
std::string playedForText(uint64_t seconds);
// "Never played", or "Played 3 times, last on 2024-05-01 20:14, 1 h 05 min in all".
std::string playHistoryText(const PlayHistory& history);

}  // namespace qvr
