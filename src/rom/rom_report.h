#pragma once
// The games described in words: the information panel (panel mode) and the ROM report files
// (report mode) of describeGames.
#include <string>
#include <vector>

#include "app/frontend_settings.h"
#include "app/game_library.h"
#include "library/game_list.h"

namespace qvr {

class MessageSink;

// Lines 1-13 of the information panel for one game (CR LF separated), beside the fixed labels.
std::string panelText(const RomInfo& game);
// The fixed labels of the panel's legend (control 1015).
std::string panelLegendText();

// One game's report block: display name, underline and the 14 labelled lines, CR LF ends.
std::string reportBlock(const RomInfo& game, const FrontendSettings& settings);

// Writes report.txt / jap_report.txt / non_jap_report.txt in the save folder for the listed
// games `items` (the game list, in its order) and the library's side lists, and tells the user
// the outcome through `messages`. Returns the report's path, or an empty text when nothing
// was written.
std::string writeRomReport(const std::vector<GameListItem>& items, const GameLibrary& library,
                           const FrontendSettings& settings, MessageSink& messages);

}  // namespace qvr
