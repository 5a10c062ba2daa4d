// qvrtool report: the ROM report button's report, written from qvr.dat.
#include <optional>
#include <ostream>

#include "library/game_list.h"
#include "report/rom_report.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"

namespace qvr::tool {

// Writes a ROM report for the report command: parseArguments reads the home options and --jap or
// --non-jap. reportCommand then opens the home, overrides the two country settings when asked,
// builds the game list from those settings and passes it to writeRomReport. The report's outcome
// chooses the exit code, and only a written report prints its path to standard output.
const char* const kReportUsage =
    "report [--jap | --non-jap] [--home DIR] [--rom-path DIR] [--save-path DIR]\n"
    "        Writes the ROM report of the library in qvr.dat into the save folder, as the\n"
    "        ROM report button does, and prints the report's path. The games listed are\n"
    "        those qvr.cfg shows; --jap reports the Japanese games only (jap_report.txt),\n"
    "        --non-jap the others only (non_jap_report.txt). Exit codes: 0 report written;\n"
    "        1 the report file could not be written; 2 wrong command line; 3 no game list\n"
    "        (qvr.dat missing, or no game listed); 4 qvr.dat failed its CRC check or is\n"
    "        damaged.\n";

namespace {

// "No game listed" shares exit code 3 with a missing qvr.dat, as the usage text states.
constexpr int kExitNoGameList = kExitNoDatabase;

enum class Countries { asConfigured, japaneseOnly, nonJapaneseOnly };

struct ReportOptions {
    bool help = false;
    Countries countries = Countries::asConfigured;
    HomeOptions home;
};

std::optional<ReportOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    ReportOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Home options are tried first, so they may appear at any position; when a folder is
        // missing, the message names the option that lacked it.
        switch (takeHomeOption(arguments, i, options.home)) {
            case OptionTaken::yes:
                continue;
            case OptionTaken::missingValue:
                err << "qvrtool report: " << arguments[i] << " needs a folder\n";
                return std::nullopt;
            case OptionTaken::no:
                break;
        }
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        // Any other argument maps to asConfigured, which the next check treats as an unknown
        // argument.
        const Countries countries = argument == "--jap"       ? Countries::japaneseOnly
                                    : argument == "--non-jap" ? Countries::nonJapaneseOnly
                                                              : Countries::asConfigured;
        if (countries == Countries::asConfigured) {
            err << "qvrtool report: unknown argument \"" << visibleText(argument)
                << "\"\nUsage: qvrtool " << kReportUsage;
            return std::nullopt;
        }
        // Repeating the same choice, as in --jap --jap, is accepted; only mixing the two is
        // refused.
        if (options.countries != Countries::asConfigured && options.countries != countries) {
            err << "qvrtool report: --jap and --non-jap exclude each other\n";
            return std::nullopt;
        }
        options.countries = countries;
    }
    return options;
}

}  // namespace

int reportCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kReportUsage << "\nOptions:\n" << kHomeOptionsHelp;
        return kExitSuccess;
    }

    OpenedHome home;
    const int opened = openHome(options->home, {.command = "report"}, err, home);
    if (opened != kExitSuccess) return opened;
    AppState& app = home.app;
    FrontendSettings& settings = app.settings();
    if (options->countries != Countries::asConfigured) {
        // Both flags are set, so --jap shows the Japanese games and hides the others whatever
        // qvr.cfg says, and --non-jap does the reverse.
        settings.showJapanese = options->countries == Countries::japaneseOnly;
        settings.showNonJapanese = options->countries == Countries::nonJapaneseOnly;
    }
    const std::vector<GameListItem> items = buildGameList(app.library, settings);
    const RomReportResult report = writeRomReport(items, app.library, settings);
    // noGames and notCreated both print the report's message, but they exit with 3 and 1.
    switch (report.outcome) {
        case RomReportOutcome::noGames:
            err << "qvrtool report: " << report.message << "\n";
            return kExitNoGameList;
        case RomReportOutcome::notCreated:
            err << "qvrtool report: " << report.message << "\n";
            return kExitFailure;
        case RomReportOutcome::written:
            break;
    }
    out << visibleText(report.path) << "\n";
    return kExitSuccess;
}

}  // namespace qvr::tool
