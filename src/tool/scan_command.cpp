// qvrtool scan: the Scan button's library scan, writing qvr.dat in the program folder.
#include <unistd.h>

#include <iomanip>
#include <optional>
#include <ostream>

#include "library/library_scan.h"
#include "platform/file_system.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"

namespace qvr::tool {

const char* const kScanUsage =
    "scan [--home DIR] [--rom-path DIR] [--save-path DIR]\n"
    "        Rebuilds the game library from the ROM folder and every folder below it, as\n"
    "        the Scan button does, and writes qvr.dat in the program folder. Progress goes\n"
    "        to standard error when it is a terminal; a summary line (games, unique games,\n"
    "        problem archives, seconds) to standard output. The append question of a CD-ROM\n"
    "        is answered No. Exit codes: 0 qvr.dat written; 1 the ROM folder is missing or\n"
    "        qvr.dat could not be written; 2 wrong command line; 3 no games found (qvr.dat\n"
    "        is left as it was).\n";

namespace {

constexpr int kExitNoGames = 3;

struct ScanOptions {
    bool help = false;
    HomeOptions home;
};

std::optional<ScanOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    ScanOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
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

// One line on the terminal, rewritten as the scan goes from folder to folder and file to file.
class TerminalProgress : public ScanObserver {
public:
    explicit TerminalProgress(std::ostream& err) : err_(err), shown_(::isatty(STDERR_FILENO)) {}

    void setRange(int maximum) override {
        range_ = maximum;
        ++folders_;
    }
    void setPosition(int position) override {
        if (!shown_) return;
        err_ << "\rScanning... folder " << folders_ << ", file " << position << " of " << range_
             << "\x1b[K" << std::flush;
    }
    void scanFinished() override {
        if (shown_) err_ << "\r\x1b[K" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    int range_ = 0;
    int folders_ = 0;
};

}  // namespace

int scanCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kScanUsage << "\nOptions:\n" << kHomeOptionsHelp;
        return kExitSuccess;
    }

    AppState app;
    loadProgramState(options->home, app);
    const std::string& romPath = app.settings().romPath;
    if (!platform::folderExists(romPath)) {
        err << "qvrtool scan: the ROM folder \"" << visibleText(romPath) << "\" does not exist\n";
        return kExitFailure;
    }
    SharedSignals signals;
    TerminalProgress progress(err);
    SilentMessages messages;
    const ScanResult result = runLibraryScan(app, signals, progress, messages);

    out << result.games << " games, " << result.uniqueGames << " unique, " << result.problemArchives
        << " problem archives, " << std::fixed << std::setprecision(2) << result.seconds
        << " seconds\n";
    if (result.games == 0) {
        err << "qvrtool scan: no games found in \"" << visibleText(romPath) << "\"; \""
            << visibleText(app.databasePath()) << "\" is left as it was\n";
        return kExitNoGames;
    }
    if (!result.databaseSaved) {
        err << "qvrtool scan: could not write \"" << visibleText(app.databasePath())
            << "\": " << result.databaseWrite.cause() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace qvr::tool
