#pragma once
// What the controllers of the main window see of its game list.
#include <vector>

#include "library/game_list.h"

namespace qvr {

class GameListView {
public:
    // The listed games in list order, as the report and the compression see them: every game
    // that qvr.cfg's filters list, whatever the find field or the favourites view hide.
    virtual std::vector<GameListItem> listedGames() const = 0;
    // The keyboard focus goes back to the game list.
    virtual void focusGameList() = 0;

protected:
    ~GameListView() = default;
};

}  // namespace qvr
