#pragma once
// The games described in words: the information panel (panel mode) and the ROM report files
// (report mode) of describeGames.
#include <ctime>
#include <string>
#include <vector>

#include "library/game_list.h"
#include "model/frontend_settings.h"
#include "model/game_library.h"

namespace qvr {

// Lines 1-13 of the information panel for one game (CR LF separated), beside the fixed labels.
std::string panelText(const RomInfo& game);
// The fixed labels of the panel's legend (control 1015), 13 lines each ending in CR LF like
// the panel's own.
std::string panelLegendText();

// One game's report block: display name, underline and the 14 labelled lines, CR LF ends.
std::string reportBlock(const RomInfo& game, const FrontendSettings& settings);

enum class RomReportOutcome {
    written,
    noGames,     // an empty list: nothing is written
    notCreated,  // no save folder, or the file could not be written: the old one stays
};

// What writing the report came to, with the message the caller shows the user of it.
struct RomReportResult {
    RomReportOutcome outcome = RomReportOutcome::written;
    std::string path;  // the report written; empty when none was
    std::string message;
    std::string caption;
};

// Writes report.txt / jap_report.txt / non_jap_report.txt in the save folder for the listed
// games `items` (the game list, in its order) and the library's side lists. With an empty list
// the message only says "Um, it would help if ya had a game list. ;)". The header line carries
// the current local time.
RomReportResult writeRomReport(const std::vector<GameListItem>& items, const GameLibrary& library,
                               const FrontendSettings& settings);
// The same with the header line's time given (local time, broken down).
RomReportResult writeRomReport(const std::vector<GameListItem>& items, const GameLibrary& library,
                               const FrontendSettings& settings, const std::tm& localTime);

// The report file for the listed countries: jap_report.txt when only Japanese games are shown,
// non_jap_report.txt when only the others are, else report.txt; in the save folder.
std::string romReportPath(const FrontendSettings& settings);
// The report's whole text, CR LF line ends.
std::string romReportText(const std::vector<GameListItem>& items, const GameLibrary& library,
                          const FrontendSettings& settings, const std::tm& localTime);
// A time in the fixed 24-character form "Www Mmm dd hh:mm:ss yyyy" (asctime's, without its
// line end; English names whatever the locale).
std::string asctimeText(const std::tm& time);

}  // namespace qvr
