// qvrtool scan: the Scan button's library scan, writing qvr.dat in the program folder.
#include <charconv>
#include <iomanip>
#include <optional>
#include <ostream>

#include "library/library_scan.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"
#include "tool/terminal_progress.h"

namespace qvr::tool {

// Runs the library scan for the scan command: parseArguments fills ScanOptions from --full,
// --threads and the home options. scanCommand opens the home with a lock and without requiring a
// database, decides the emulator, loads the marks and calls runLibraryScan, with a progress line
// on standard error. The result's status, then the database write, then the game count pick the
// message and exit code, checked in that order. The summary line is printed before the write is
// checked, so it appears even when qvr.dat could not be written.
const char* const kScanUsage =
    "scan [--full] [--threads N] [--home DIR] [--rom-path DIR] [--save-path DIR]\n"
    "        Rebuilds the game library from the ROM folder and every folder below it, as\n"
    "        the Scan button does, and writes qvr.dat in the program folder. Files that\n"
    "        have not changed since the last scan are taken from qvrscan.cache beside it\n"
    "        instead of being read; --full reads every file again. Progress goes\n"
    "        to standard error when it is a terminal; a summary line (games, unique games,\n"
    "        problem archives, seconds) to standard output. The append question of a CD-ROM\n"
    "        is answered No. Exit codes: 0 qvr.dat written; 1 the ROM folder is missing, the\n"
    "        scan failed (a write in its work folder failed; qvr.dat is left as it was) or\n"
    "        qvr.dat could not be written; 2 wrong command line; 3 no games found (qvr.dat\n"
    "        now holds no games); 75 another QVR (its window or another qvrtool) is using\n"
    "        the home: nothing was changed.\n";

// Printed only in scan's own help, ahead of the home options.
const char* const kThreadsOptionHelp =
    "  --threads N      examine images on up to N threads (default: the number of cores);\n"
    "                   1 examines them one after the other. The result is the same.\n";

namespace {

// Same value as the missing-database code that other commands return; here it means the scan found
// no games.
constexpr int kExitNoGames = 3;
constexpr int kMaxThreads = 256;

struct CommandOptions {
    bool help = false;
    HomeOptions home;
    ScanOptions scan;
};

// Accepts a whole decimal argument from 1 to kMaxThreads: "8" gives 8, while "0", "257", "8x" and
// "" give nullopt.
std::optional<int> threadCount(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 ||
        count > kMaxThreads)
        return std::nullopt;
    return count;
}

std::optional<CommandOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    CommandOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--full") {
            options.scan.fullRead = true;
            continue;
        }
        // --threads consumes its value even when the value is invalid, so the message below names
        // the allowed range instead of reporting an unknown argument.
        if (arguments[i] == "--threads") {
            const auto count =
                i + 1 < arguments.size() ? threadCount(arguments[++i]) : std::nullopt;
            if (!count) {
                err << "qvrtool scan: --threads needs a number from 1 to " << kMaxThreads << "\n";
                return std::nullopt;
            }
            options.scan.threads = *count;
            continue;
        }
        // Home options are checked only after --full and --threads and before --help; an unknown
        // argument that comes before --help ends parsing with an error.
        switch (takeHomeOption(arguments, i, options.home)) {
            case OptionTaken::yes:
                continue;
            case OptionTaken::missingValue:
                err << "qvrtool scan: " << arguments[i] << " needs a folder\n";
                return std::nullopt;
            case OptionTaken::no:
                break;
        }
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            options.help = true;
            return options;
        }
        err << "qvrtool scan: unknown argument \"" << visibleText(arguments[i])
            << "\"\nUsage: qvrtool " << kScanUsage;
        return std::nullopt;
    }
    return options;
}

}  // namespace

int scanCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kScanUsage << "\nOptions:\n"
            << kThreadsOptionHelp << kHomeOptionsHelp;
        return kExitSuccess;
    }

    // The library as it stands: each game the scan finds again keeps its own options, and the
    // marks follow their games. A database that cannot be read is simply rebuilt.
    OpenedHome home;
    const int opened = openHome(
        options->home, {.command = "scan", .lock = true, .databaseRequired = false}, err, home);
    // openHome's code is returned unchanged, which is where the usage text's code 75 for a home in
    // use comes from.
    if (opened != kExitSuccess) return opened;
    AppState& app = home.app;
    SilentMessages messages;
    decideEmulator(app, messages);
    app.marks = loadGameMarks(app.marksPath(), err);
    // A reference into the settings, read again only for the messages after the scan.
    const std::string& romPath = app.settings().romPath;
    SharedSignals signals;
    // Writes to err only when standard error is a terminal, and wipes its line when the scan
    // reports that it has finished.
    TerminalProgress progress(err);
    const ScanResult result = runLibraryScan(app, signals, progress, messages, options->scan);
    if (result.status == ScanStatus::romPathMissing) {
        err << "qvrtool scan: the ROM folder \"" << visibleText(romPath) << "\" does not exist\n";
        return kExitFailure;
    }
    if (result.status == ScanStatus::failed) {
        err << "qvrtool scan: the scan stopped: " << visibleText(result.failure) << "; \""
            << visibleText(app.databasePath()) << "\" is left as it was\n";
        return kExitFailure;
    }

    // Seconds are printed with two decimals, so 3.14159 shows as 3.14; std::fixed stays set on out
    // afterwards.
    out << result.games << " games, " << result.uniqueGames << " unique, " << result.problemArchives
        << " problem archives, " << std::fixed << std::setprecision(2) << result.seconds
        << " seconds\n";
    // A failed write exits with 1 even when games were found; the no-games check below is reached
    // only once qvr.dat has been written.
    if (!result.databaseSaved) {
        err << "qvrtool scan: could not write \"" << visibleText(app.databasePath())
            << "\": " << result.databaseWrite.cause() << "\n";
        return kExitFailure;
    }
    // qvr.dat was still written with zero games, so the library is now empty, and code 3 tells
    // this case apart from a failure.
    if (result.games == 0) {
        err << "qvrtool scan: no games found in \"" << visibleText(romPath) << "\"; \""
            << visibleText(app.databasePath()) << "\" now holds no games\n";
        return kExitNoGames;
    }
    return kExitSuccess;
}

}  // namespace qvr::tool
