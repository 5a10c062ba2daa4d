// qvrtool launch: the launch of one game without a window, with everything around the run
// that the window does, waiting until the save files are packed.
#include <chrono>
#include <optional>
#include <ostream>
#include <vector>

#include "app/launch_game.h"
#include "app/play_record.h"
#include "app/save_data_watcher.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_runner.h"
#include "library/game_list.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/name_case.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"

namespace qvr::tool {

// Codes 3 and 75 come from openHome, and also from the game lookup and the launch outcome. Codes
// 5, 6 and 7 are this command's own.
const char* const kLaunchUsage =
    "launch [--home DIR] GAME\n"
    "        Plays GAME in the configured emulator as pressing Enter on it in the game list\n"
    "        does: its save archive is unpacked, the save-state history kept, the emulator\n"
    "        run and waited for, its new screenshots turned into snapshots, settings changed\n"
    "        in the emulator learned as the game's own options (qvr.dat is saved then) and\n"
    "        the general settings restored; a run of 5 seconds or more counts in the game's\n"
    "        play history. Returns when the game's save files are packed.\n"
    "        GAME is a listed game's file name, its name as the list shows it, or its\n"
    "        subfolder and file name (SUB/Game.smc), without regard to case. Exit codes:\n"
    "        0 the game was played and its save files are packed; 1 the ROM is missing or\n"
    "        the emulator could not be started; 2 wrong command line; 3 no such game listed\n"
    "        (or no qvr.dat); 4 qvr.dat failed its CRC check or is damaged; 5 the save files\n"
    "        could not be packed: they stay loose (the line says what became of the save\n"
    "        archive); 6 the save archive could not be unpacked (the save folder is full or\n"
    "        cannot be written; the cause is named): the archive is as it was and the game\n"
    "        was not started; 7 the save archive is damaged: it was set aside as\n"
    "        GAME.damaged.zip (or, when that failed, left as it was with the save files\n"
    "        kept loose) and the game ran with the save files that could be read;\n"
    "        1 also when the save folder holds a ROM by the name of the game's save files\n"
    "        (they would replace it); 75 another QVR (its window or another qvrtool) is\n"
    "        using the home, or another launch plays from the same save folder: nothing\n"
    "        was changed.\n";

namespace {

// A game that is not listed shares code 3 with a missing qvr.dat, as the usage says.
constexpr int kExitNoSuchGame = kExitNoDatabase;
constexpr int kExitNotPacked = 5;
constexpr int kExitSaveArchiveNotUnpacked = 6;
constexpr int kExitSaveArchiveDamaged = 7;

struct LaunchOptions {
    bool help = false;
    std::optional<std::string> home;
    std::string game;
};

// Only one game may be named, so a second non-option argument is unexpected. An argument beginning
// with "-" is taken as the game only when it comes last. So "launch -x" plays "-x", but "launch -x
// --home D" is refused. --home and --help are checked first, so neither can be a game's name.
std::optional<LaunchOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    LaunchOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--home") {
            if (i + 1 == arguments.size()) {
                err << "qvrtool launch: --home needs a folder\n";
                return std::nullopt;
            }
            options.home = arguments[++i];
        } else if (options.game.empty() && !argument.empty() &&
                   (argument.front() != '-' || i + 1 == arguments.size())) {
            // A game's name may begin with "-": as the last argument it is the game.
            options.game = argument;
        } else {
            err << "qvrtool launch: unexpected argument \"" << visibleText(argument)
                << "\"\nUsage: qvrtool " << kLaunchUsage;
            return std::nullopt;
        }
    }
    if (options.game.empty()) {
        err << "qvrtool launch: which game? Usage: qvrtool " << kLaunchUsage;
        return std::nullopt;
    }
    return options;
}

using platform::sameName;

bool namesGame(const GameListItem& item, const std::string& name) {
    const RomInfo& game = *item.game;
    return sameName(name, game.fileName) || sameName(name, item.text) ||
           (game.hasSubfolder() && sameName(name, game.subfolder + "/" + game.fileName));
}

// A message's own line breaks stay; any other control character in the names it quotes is
// shown as visibleText shows it.
std::string visibleLines(const std::string& text) {
    // The text is split at each LF, each piece passes through visibleText, and the pieces are
    // joined with LF. The last piece gets no LF, so "a\nb" gives two lines with no trailing break.
    std::string shown;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        shown += visibleText(std::string_view(text).substr(start, end - start)) + "\n";
    return shown + visibleText(std::string_view(text).substr(start));
}

// The messages a launch shows, as lines on standard error.
class ErrorStreamMessages : public MessageSink {
public:
    explicit ErrorStreamMessages(std::ostream& err) : err_(err) {}
    // The caption and the text share one prefixed line, and any line breaks they hold carry on
    // into the following lines.
    void showMessage(const std::string& text, const std::string& caption) override {
        err_ << "qvrtool launch: " << visibleLines(caption) << " " << visibleLines(text) << "\n";
    }
    // There is no one to ask, so every question a launch poses is answered no.
    bool askYesNo(const std::string&, const std::string&) override { return false; }

private:
    std::ostream& err_;
};

// keptLoose is split in two by the archive write result, so the line says whether a new archive
// was put in place. noSaveFiles, and any other value, end at "no save files".
const char* packingText(const SaveWatchResult& watched) {
    switch (watched.packing) {
        case SavePackResult::packed:
            return "save files packed";
        case SavePackResult::keptLoose:
            return watched.archive == ArchiveWriteResult::notFlushed
                       ? "save files NOT packed (kept loose; the new archive is in place but its "
                         "folder could not be flushed to the disk)"
                       : "save files NOT packed (kept loose, old archive untouched)";
        case SavePackResult::heldBack:
            return "save files NOT packed (kept loose: the damaged save archive could not be "
                   "set aside and is left as it was)";
        case SavePackResult::noSaveFiles:
            break;
    }
    return "no save files";
}

}  // namespace

// After parsing, the home is opened and locked with qvr.dat required, and the game is found in the
// current list. Then, under the lock, decideEmulator runs and the emulator's general options are
// read. The watcher, the runner and the marks are set up, the game is launched and the play
// recorded. The outcome then decides the exit code, and the command waits for the watcher only
// when the emulator ran or failed to start.
int launchCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kLaunchUsage << "\nOptions:\n"
            << "  --home DIR       the program folder with qvr.cfg and qvr.dat\n";
        return kExitSuccess;
    }

    OpenedHome home;
    const int opened = openHome(HomeOptions{options->home, {}, {}},
                                {.command = "launch", .lock = true}, err, home);
    if (opened != kExitSuccess) return opened;
    AppState& app = home.app;
    const std::vector<GameListItem> items = buildGameList(app.library, app.settings());
    LaunchSelection selection;
    // The first listed game that matches wins, and the loop stops once selection.game is set. The
    // index stored is the game's place in items.
    for (size_t i = 0; i < items.size() && !selection.game; ++i)
        if (namesGame(items[i], options->game)) selection = {int(i), items[i].game};
    if (!selection.game) {
        err << "qvrtool launch: no listed game is named \"" << visibleText(options->game) << "\"\n";
        return kExitNoSuchGame;
    }

    ErrorStreamMessages messages(err);
    decideEmulator(app, messages);
    // The general options, as the emulator's own files hold them.
    readEmulatorFiles(app.emulator.folder, app.emulator.build, app.defaultOptions(), messages);
    SharedSignals signals;
    SaveDataWatcher watcher(signals);
    const auto runner = makeEmulatorRunner(app.emulator, app.programFolder);
    LaunchWaiter waiter;
    app.marks = loadGameMarks(app.marksPath(), err);
    // The play is recorded whatever the outcome, with both wall-clock times. Only a failed write
    // of the marks file is reported, and it does not change the exit code.
    const auto started = std::chrono::system_clock::now();
    const LaunchResult launched =
        launchGame(app, signals, selection, {messages, *runner, waiter, watcher});
    if (recordPlay(app, *selection.game, launched.outcome, started,
                   std::chrono::system_clock::now()) == PlayRecorded::notSaved)
        err << "qvrtool launch: could not write \"" << visibleText(app.marksPath())
            << "\": the play is not kept in the history\n";
    // Outcomes that end before the emulator runs return at once, without waiting for the watcher.
    switch (launched.outcome) {
        case LaunchOutcome::noGameSelected:
        case LaunchOutcome::romNotFound:
        case LaunchOutcome::romInSaveFolder:
            return kExitFailure;
        case LaunchOutcome::saveFolderBusy:
            return kExitBusy;
        case LaunchOutcome::saveArchiveNotUnpacked:
            return kExitSaveArchiveNotUnpacked;
        case LaunchOutcome::emulatorNotStarted:
        case LaunchOutcome::played:
            break;
    }
    // This blocks until the watcher has finished, so the command returns only after the save files
    // are dealt with. An empty result is taken as a default SaveWatchResult.
    const SaveWatchResult watched = watcher.wait().value_or(SaveWatchResult{});

    const bool played = launched.outcome == LaunchOutcome::played;
    if (!played)
        err << "qvrtool launch: the emulator \"" << visibleText(app.settings().emulatorExe)
            << "\" could not be started\n";
    // An example of the line: "Game.smc: emulator exit code 0, 2 new snapshots, 1 states saved,
    // save files packed".
    out << visibleText(selection.game->fileName) << ": ";
    if (played) out << "emulator exit code " << launched.exitCode << ", ";
    out << launched.snapshotsConverted << " new snapshots, " << watched.statesPushed
        << " states saved, " << (launched.optionsLearned ? "own options learned, " : "")
        << packingText(watched);
    if (launched.saveArchive == SaveArchiveUnpack::setAside)
        out << ", damaged save archive set aside as " << visibleText(launched.damagedArchive);
    out << "\n";
    // Learned options that could not be saved are reported on err but leave the exit code as it
    // is.
    if (launched.optionsLearned && !launched.librarySaved)
        err << "qvrtool launch: could not write \"" << visibleText(app.databasePath()) << "\"\n";
    // A damaged save archive gives 7 ahead of everything else. For example, an archive set aside
    // while the save files stayed loose returns 7, not 5.
    if (launched.saveArchive == SaveArchiveUnpack::setAside ||
        launched.saveArchive == SaveArchiveUnpack::damagedKept)
        return kExitSaveArchiveDamaged;
    if (watched.packing == SavePackResult::keptLoose) return kExitNotPacked;
    // Code 1 remains only for an emulator that could not be started after its save files were
    // dealt with.
    return played ? kExitSuccess : kExitFailure;
}

}  // namespace qvr::tool
