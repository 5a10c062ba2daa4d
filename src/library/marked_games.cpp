/*
 * Filters and orders game list items by the user's marks, and turns play history figures into the
 * texts shown for them. Each filter copies the chosen items into a new vector and leaves its input
 * unchanged.
 */
#include "library/marked_games.h"

#include <algorithm>
#include <ctime>

#include "rom/format_text.h"

namespace qvr {

std::vector<GameListItem> favouritesOnly(const std::vector<GameListItem>& items,
                                         const GameMarks& marks) {
    std::vector<GameListItem> favourites;
    for (const GameListItem& item : items)
        if (marks.isFavourite(*item.game)) favourites.push_back(item);
    return favourites;
}

std::vector<GameListItem> recentlyPlayed(const std::vector<GameListItem>& items,
                                         const GameMarks& marks, int limit) {
    struct Played {
        GameListItem item;
        int64_t at;
    };
    std::vector<Played> played;
    for (const GameListItem& item : items) {
        const PlayHistory history = marks.history(*item.game);
        // Only games with at least one run enter, each paired with its last-played stamp for
        // sorting.
        if (history.runs > 0) played.push_back({item, history.lastPlayed});
    }
    // The comparator is a strict greater-than, so equal stamps compare as equivalent and
    // stable_sort leaves them in input order.
    std::stable_sort(played.begin(), played.end(),
                     [](const Played& a, const Played& b) { return a.at > b.at; });
    // A negative limit keeps everything, and 0 keeps nothing. With limit 10 and 25 played, the 10
    // newest stay.
    if (limit >= 0 && played.size() > size_t(limit)) played.resize(size_t(limit));
    std::vector<GameListItem> recent;
    recent.reserve(played.size());
    for (const Played& entry : played) recent.push_back(entry.item);
    return recent;
}

std::string playedAtText(int64_t secondsSince1970) {
    // 0 marks a game never played, so no 1970 date is shown.
    if (secondsSince1970 == 0) return {};
    const std::time_t at = std::time_t(secondsSince1970);
    std::tm local{};
    // localtime_r is the POSIX reentrant form: it fills `local` instead of shared static storage.
    localtime_r(&at, &local);
    char text[32];
    // The pattern yields 16 characters for a four-digit year, well within the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string playedForText(uint64_t seconds) {
    // 59 gives "59 s". Anything from 60 on is shown in whole minutes, with the seconds dropped.
    if (seconds < 60) return formatText("%u s", unsigned(seconds));
    const uint64_t minutes = seconds / 60;
    if (minutes < 60) return formatText("%u min", unsigned(minutes));
    // 3900 seconds give 65 minutes, so "1 h 05 min". The hours are printed as unsigned long long,
    // so a large total is not cut to 32 bits.
    return formatText("%llu h %02u min", static_cast<unsigned long long>(minutes / 60),
                      unsigned(minutes % 60));
}

std::string playHistoryText(const PlayHistory& history) {
    if (history.runs == 0) return "Never played";
    // One run reads "once", any other count "N times".
    const std::string times = history.runs == 1 ? "once" : formatText("%u times", history.runs);
    return "Played " + times + ", last on " + playedAtText(history.lastPlayed) + ", " +
           playedForText(history.secondsPlayed) + " in all";
}

}  // namespace qvr
