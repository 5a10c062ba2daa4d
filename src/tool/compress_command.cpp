// qvrtool compress: the Compress button's work from the command line, or with --dry-run what it
// would do, without touching anything.
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <vector>

#include "archive/deflate_estimate.h"
#include "library/compression_plan.h"
#include "library/game_list.h"
#include "library/library_compression.h"
#include "library/library_scan.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"
#include "tool/terminal_progress.h"

namespace qvr::tool {

// The first line of this text follows "Usage: qvrtool " both in the help output and in the
// unknown-argument message, so it begins with the command's name. The exit codes it lists are the
// ones compressCommand returns: 2 comes from parseArguments, 3 and 4 and 75 from openHome, and 3
// also from an empty list.
const char* const kCompressUsage =
    "compress [--dry-run] [--home DIR]\n"
    "        Tidies the collection as the Compress button does: each listed game that is\n"
    "        still a raw ROM file is packed into a zip archive of its own beside it, and each\n"
    "        game's loose save files (beside the ROM and in the save folder) into its save\n"
    "        archive in the save folder. Save files of a game that already has a save archive\n"
    "        are set aside in qvr_save_exists, save data of no listed game is moved into\n"
    "        qvr_unmatched; existing archives are never changed. A file is deleted only after\n"
    "        the archive that holds it has been written, closed and read back equal to it.\n"
    "        Then the library is scanned again and qvr.dat written (not when the ROM folder\n"
    "        is on a CD-ROM). With --dry-run it prints each archive that would be made with\n"
    "        its entries, each file that would be set aside or moved, and the totals, and\n"
    "        changes nothing. Progress goes to standard error when it is a terminal; a\n"
    "        summary line to standard output. Exit codes: 0 done (with --dry-run: shown);\n"
    "        1 something was not compressed or moved (each is named on standard error, and\n"
    "        its files are where they were) or qvr.dat could not be written afterwards;\n"
    "        2 wrong command line; 3 no game listed (or no qvr.dat); 4 qvr.dat failed its CRC\n"
    "        check or is damaged; 75 another QVR (its window or another qvrtool) is using\n"
    "        the home (not with --dry-run): nothing was changed.\n";

namespace {

// home stays empty unless --home is given, and openHome then falls back on QVR's own home rule.
struct CompressOptions {
    bool help = false;
    bool dryRun = false;
    std::optional<std::string> home;
};

// --help ends parsing at once, so arguments after it are never checked, even wrong ones. --dry-run
// may be repeated without effect, and a repeated --home keeps the last folder. There are no
// positional arguments: anything else prints the usage and gives nullopt, which compressCommand
// turns into exit code 2.
std::optional<CompressOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    CompressOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "--home") {
            // A --home given as the last argument has no folder after it to take.
            if (i + 1 == arguments.size()) {
                err << "qvrtool compress: --home needs a folder\n";
                return std::nullopt;
            }
            // The pre-increment skips the value, so it is never read again as an option; a folder
            // beginning with "-" is accepted as it stands.
            options.home = arguments[++i];
        } else {
            err << "qvrtool compress: unknown argument \"" << visibleText(argument)
                << "\"\nUsage: qvrtool " << kCompressUsage;
            return std::nullopt;
        }
    }
    return options;
}

// Nothing is compressed here. It adds each file's predicted deflated size, then the zip structures
// for that many entries and that many name bytes. For example, two files with entry names of 8 and
// 10 bytes give their two estimates plus zipOverhead(2, 18).
uint64_t estimatedSize(const PlannedArchive& archive) {
    uint64_t bytes = 0, names = 0;
    for (const PackedFile& file : archive.files) {
        bytes += estimateDeflatedSize(file.path, file.size);
        names += file.entryName.size();
    }
    return bytes + zipOverhead(archive.files.size(), names);
}

// What a run would do, in the order it would do it.
void printPlan(const CompressionPlan& plan, std::ostream& out) {
    // These totals cover the printed archives. Set-aside files are counted game by game, and the
    // unmatched count is taken straight from the plan when the summary line is written.
    int archives = 0, files = 0, setAside = 0;
    uint64_t before = 0, after = 0;
    const auto printArchive = [&](const PlannedArchive& archive) {
        out << "archive " << visibleText(archive.target) << "\n";
        for (const PackedFile& file : archive.files)
            out << "  " << visibleText(file.entryName) << " (" << file.size << " bytes)\n";
        ++archives;
        files += int(archive.files.size());
        // before counts the raw bytes of the files that go in; after counts the estimate of the
        // archive that would come out.
        before += archive.bytes();
        after += estimatedSize(archive);
    };
    const auto printMove = [&](const char* kind, const PlannedMove& move) {
        out << kind << " " << visibleText(move.from) << " -> " << visibleText(move.folder) << "/"
            << visibleText(move.name) << "\n";
    };
    // Games are printed in the plan's order. A game whose folder is unsafe gets a "left alone"
    // line, and any archives or moves the plan still holds for it are printed after that line.
    for (const GamePlan& game : plan.games) {
        if (game.folderUnsafe)
            out << "left alone " << visibleText(game.game) << ": "
                << compressionProblemText(CompressionProblem::folderUnsafe) << "\n";
        if (game.romArchive) printArchive(*game.romArchive);
        // Leftover ROM files are listed but not counted in the totals. Each line says that the
        // file goes only if the archive beside it holds it.
        if (game.romLeftover)
            for (const PackedFile& file : game.romLeftover->files)
                out << "leftover " << visibleText(file.path) << ": deleted if "
                    << visibleText(game.romLeftover->target) << " holds it\n";
        for (const PlannedMove& move : game.setAside) printMove("set aside", move);
        setAside += int(game.setAside.size());
        if (game.saveArchive) printArchive(*game.saveArchive);
    }
    // Unmatched moves are printed after every game, then the single summary line.
    for (const PlannedMove& move : plan.unmatched) printMove("unmatched", move);
    // An example of the summary line: "dry run: 2 archives of 5 files, 3000000 bytes -> about
    // 1200000 bytes; 1 files set aside, 0 moved to …".
    out << "dry run: " << archives << " archives of " << files << " files, " << before
        << " bytes -> about " << after << " bytes; " << setAside << " files set aside, "
        << plan.unmatched.size() << " moved to " << kUnmatchedFolder << "\n";
}

// This is the real run. It calls compressLibrary with progress on err and names each failure on
// err, rescans when the result asks for a rescan, then writes one summary line on out. Any
// failure, or an unwritten qvr.dat, makes the exit code 1, even when most games were done.
int runCompression(AppState& app, const std::vector<const RomInfo*>& listed, std::ostream& out,
                   std::ostream& err) {
    const auto start = std::chrono::steady_clock::now();
    // The same signals object goes to compressLibrary and to the rescan.
    SharedSignals signals;
    TerminalProgress progress(err);
    const CompressionResult result = compressLibrary(app, signals, listed, progress);
    for (const CompressionFailure& failure : result.failures)
        err << "qvrtool compress: not compressed or moved: " << visibleText(failure.what) << ": "
            << visibleText(compressionFailureText(failure)) << "\n";
    // saved stays true when no rescan follows, so a run without a rescan fails only through its
    // own failures.
    bool saved = true;
    if (result.rescanFollows()) {
        SilentMessages messages;
        // SilentMessages swallows the scan's own messages. Only its status, and whether the
        // database was written, reach err.
        const ScanResult scan = runLibraryScan(app, signals, progress, messages);
        saved = scan.databaseSaved;
        // A scan that did not run to its end wrote nothing: its reason is the cause.
        if (scan.status != ScanStatus::completed)
            err << "qvrtool compress: the library could not be scanned again, so \""
                << visibleText(app.databasePath()) << "\" still lists the games as before: "
                << visibleText(scan.status == ScanStatus::failed
                                   ? scan.failure
                                   : "the ROM folder \"" + app.settings().romPath +
                                         "\" could not be found")
                << "\n";
        else if (!saved)
            err << "qvrtool compress: could not write \"" << visibleText(app.databasePath())
                << "\": " << scan.databaseWrite.cause() << "\n";
    }
    // The seconds shown cover the compression and the rescan together.
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    out << result.archivesMade << " archives made (" << result.filesPacked << " files, "
        << result.bytesPacked << " bytes -> " << result.bytesInArchives << " bytes), "
        << result.filesSetAside << " files set aside, " << result.filesUnmatched << " moved to "
        << kUnmatchedFolder << ", ";
    // The clause about deleted leftovers appears only when at least one leftover was removed.
    if (result.leftoversRemoved > 0)
        out << result.leftoversRemoved << " ROM files left beside their archives deleted, ";
    out << result.failures.size() << " not done, " << std::fixed << std::setprecision(2)
        << seconds.count() << " seconds\n";
    // Both conditions must hold for exit code 0: no failure and qvr.dat written (or no rescan at
    // all).
    return result.failures.empty() && saved ? kExitSuccess : kExitFailure;
}

}  // namespace

// The home is opened, and locked for a real run, before decideEmulator runs and before the marks
// are loaded. The games to compress come from buildGameList, applied to the loaded library and the
// current settings.
int compressCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        // Help prints the usage followed by the options, and exits with 0 without opening the
        // home.
        out << "Usage: qvrtool " << kCompressUsage << "\nOptions:\n"
            << "  --dry-run        show what would be done; change nothing\n"
            << "  --home DIR       the program folder with qvr.cfg and qvr.dat\n";
        return kExitSuccess;
    }

    // A dry run changes nothing and may look while the window is open.
    OpenedHome home;
    // Only --home is passed on, so the ROM and save folders come from qvr.cfg or the first-run
    // defaults. databaseRequired keeps its default, so a missing or damaged qvr.dat ends the
    // command with 3 or 4 before anything is planned.
    const int opened = openHome(HomeOptions{options->home, {}, {}},
                                {.command = "compress", .lock = !options->dryRun}, err, home);
    if (opened != kExitSuccess) return opened;
    AppState& app = home.app;
    // decideEmulator can finish an interrupted launch, which writes. So it runs only for a real
    // run, when the lock is held.
    if (!options->dryRun) {
        SilentMessages messages;
        decideEmulator(app, messages);
    }
    app.marks = loadGameMarks(app.marksPath(), err);  // they follow their games into the zips
    std::vector<const RomInfo*> listed;
    for (const GameListItem& item : buildGameList(app.library, app.settings()))
        listed.push_back(item.game);
    // An empty list ends the command with the same code 3 as a missing qvr.dat, even when the file
    // was read.
    if (listed.empty()) {
        err << "qvrtool compress: no game is listed in \"" << visibleText(app.databasePath())
            << "\"\n";
        return kExitNoDatabase;
    }
    if (options->dryRun) {
        // A dry run returns 0 whatever the plan holds, including games that would be left alone.
        printPlan(planCompression(compressionFolders(app), listed), out);
        return kExitSuccess;
    }
    return runCompression(app, listed, out, err);
}

}  // namespace qvr::tool
