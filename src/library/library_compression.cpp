/*
 * Carries out a compression plan and words its failures. compressLibrary clears stale temporary
 * files and plans the work. A Compression then walks the plan's games in order: ROM and save
 * archives go to the packing threads, while leftovers and set-aside moves run at once on the
 * calling thread. Finished archives are taken back oldest first, each adding to the result and
 * advancing the progress. Moves of unmatched save files come only after every archive is back, and
 * the failures gathered in the result become a message naming at most fifteen of them.
 */
#include "library/library_compression.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>

#include "library/archive_packing.h"
#include "library/set_aside_folder.h"
#include "model/rom_info.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// The message names this many failures and counts the rest.
constexpr size_t kMaxListedFailures = 15;

// Both writeFailed and written fall through to notWritten.
CompressionProblem problemOf(ArchiveWriteResult result) {
    switch (result) {
        case ArchiveWriteResult::sourceUnreadable:
            return CompressionProblem::unreadableFile;
        case ArchiveWriteResult::verifyFailed:
            return CompressionProblem::notVerified;
        case ArchiveWriteResult::replaceFailed:
            return CompressionProblem::notPlaced;
        case ArchiveWriteResult::notFlushed:
            return CompressionProblem::notFlushed;
        case ArchiveWriteResult::writeFailed:
        case ArchiveWriteResult::written:
            break;
    }
    return CompressionProblem::notWritten;
}

class Compression {
public:
    Compression(const CompressionFolders& folders, CompressionObserver& observer,
                CompressionResult& result)
        : observer_(observer),
          result_(result),
          saveExists_(platform::joinPath(folders.saveFolder, kSaveExistsFolder)),
          unmatched_(platform::joinPath(folders.saveFolder, kUnmatchedFolder)) {}

    void run(const CompressionPlan& plan, int threads) {
        // The range is at least 1, so an empty plan still has a range that the final setPosition
        // reaches.
        observer_.setRange(std::max(plan.units(), 1));
        observer_.keepAlive();
        PackingWorkers workers(threads);
        // Enough archives handed over to keep every thread busy, and no more: the disk holds
        // an archive and its files until the archive is done.
        const int inHand = 2 * threads;
        // Per game the order is ROM archive, leftover, set-aside moves, then save archive; the
        // moves happen at once, while the archives may still be packing.
        for (const GamePlan& game : plan.games) {
            if (game.folderUnsafe)
                result_.failures.push_back({game.game, CompressionProblem::folderUnsafe});
            // A ROM archive is one step of the progress; a save archive one per file.
            if (game.romArchive)
                hand(workers, *game.romArchive,
                     {game.game + " (ROM)", 1, platform::folderOf(game.romArchive->target), true},
                     inHand);
            if (game.romLeftover) finishLeftover(game.game + " (ROM)", *game.romLeftover);
            for (const PlannedMove& move : game.setAside)
                if (moveInto(saveExists_, move)) ++result_.filesSetAside;
            if (game.saveArchive)
                hand(workers, *game.saveArchive,
                     {game.game + " (save files)", int(game.saveArchive->files.size()),
                      platform::folderOf(game.saveArchive->target), false},
                     inHand);
        }
        while (!handed_.empty()) takeOldest(workers);
        // The unmatched moves wait until every archive handed to the threads is back.
        for (const PlannedMove& move : plan.unmatched)
            if (moveInto(unmatched_, move)) ++result_.filesUnmatched;
        // For an empty plan no step has run, so this is what brings the position up to the range
        // of 1.
        observer_.setPosition(std::max(plan.units(), 1));
    }

private:
    // What collecting an archive needs: its name for failures, its progress units, its folder for
    // write-error wording, and whether it counts as a ROM archive.
    struct Handed {
        std::string what;
        int units;
        std::string folder;
        bool rom;
    };

    void step(int units) {
        position_ += units;
        observer_.setPosition(position_);
        observer_.keepAlive();
    }

    // takeOldest pairs each outcome of workers.next with the front entry, so entries are queued in
    // the order the archives are submitted.
    void hand(PackingWorkers& workers, const PlannedArchive& archive, Handed handed, int inHand) {
        while (workers.outstanding() >= inHand) takeOldest(workers);
        workers.submit(archive);
        handed_.push_back(std::move(handed));
    }

    void takeOldest(PackingWorkers& workers) {
        // The callback keeps the observer alive while the wait lasts.
        const PackingOutcome outcome = workers.next([this] { observer_.keepAlive(); });
        const Handed handed = std::move(handed_.front());
        handed_.pop_front();
        // An archive that appeared is reported without cause or folder; a failed write keeps its
        // errno and folder for the message; a packed archive adds its counts.
        if (outcome.archiveAppeared) {
            result_.failures.push_back({handed.what, CompressionProblem::archiveAppeared});
        } else if (!outcome.packed()) {
            result_.failures.push_back(
                {handed.what, problemOf(outcome.written), outcome.error, handed.folder});
        } else {
            ++result_.archivesMade;
            if (handed.rom) ++result_.romArchivesMade;
            result_.filesPacked += outcome.files;
            result_.bytesPacked += outcome.bytesPacked;
            result_.bytesInArchives += outcome.bytesInArchive;
        }
        // Progress advances by the handed units whether packing succeeded or not.
        step(handed.units);
    }

    // A run killed between placing a ROM archive and deleting its ROM left the ROM beside it:
    // the job is finished when the archive holds it as it is, and reported otherwise.
    void finishLeftover(const std::string& what, const PlannedArchive& leftover) {
        std::vector<ArchiveMember> members;
        for (const PackedFile& file : leftover.files)
            members.push_back({file.path, file.entryName});
        // The sources are deleted only when the existing archive holds each of them as it is;
        // otherwise both stay and the game is reported.
        if (archiveHoldsSources(leftover.target, members))
            result_.leftoversRemoved += deletePackedSources(members);
        else
            result_.failures.push_back({what, CompressionProblem::archiveDiffers});
        step(1);
    }

    bool moveInto(SetAsideFolder& folder, const PlannedMove& move) {
        // A move counts as done when moveIn gives a value; on failure, the reported cause depends
        // on whether the set-aside folder itself is ready.
        const bool moved = folder.moveIn(move.from).has_value();
        if (!moved)
            result_.failures.push_back({move.from, folder.ready()
                                                       ? CompressionProblem::notMoved
                                                       : CompressionProblem::setAsideUnusable});
        step(1);
        return moved;
    }

    CompressionObserver& observer_;
    CompressionResult& result_;
    SetAsideFolder saveExists_;
    SetAsideFolder unmatched_;
    std::deque<Handed> handed_;  // archives on the threads, oldest first
    // Progress units so far; only step advances it.
    int position_ = 0;
};

// A compress killed part way leaves its temporary archives beside the ROMs and in the save
// folder's set-aside folders; the next run clears them there once they are stale.
void removeCompressionLeftovers(const CompressionFolders& folders,
                                const std::vector<const RomInfo*>& listed) {
    // A set, so a folder shared by several games is cleared only once.
    std::set<std::string> cleared;
    for (const RomInfo* game : listed)
        cleared.insert(platform::folderOf(romFilePath(*game, folders.romFolder)));
    for (const char* setAside : {kSaveExistsFolder, kUnmatchedFolder})
        cleared.insert(platform::joinPath(folders.saveFolder, setAside));
    for (const std::string& folder : cleared) platform::removeStaleTemporaryFiles(folder);
}

}  // namespace

CompressionFolders compressionFolders(const AppState& app) {
    CompressionFolders folders;
    folders.romFolder = app.inProgramFolder(app.settings().romPath);
    folders.saveFolder = app.inProgramFolder(app.settings().saveDirectory);
    folders.romFolderOnCdRom = platform::isCdRomDrive(folders.romFolder);
    return folders;
}

CompressionResult compressLibrary(const AppState& app, SharedSignals& signals,
                                  const std::vector<const RomInfo*>& listedGames,
                                  CompressionObserver& observer, int threads) {
    CompressionResult result;
    // An empty list gives a result with ran left false and touches nothing.
    if (listedGames.empty()) return result;
    const CompressionFolders folders = compressionFolders(app);
    result.ran = true;
    result.romFolderOnCdRom = folders.romFolderOnCdRom;
    // Stale temporaries are not cleared when the ROM folder is on a CD-ROM drive; the plan still
    // runs.
    if (!folders.romFolderOnCdRom) removeCompressionLeftovers(folders, listedGames);
    {
        // BusyFlag for the files' part of the command.
        BusyPeriod busy(signals, result.rescanFollows() ? BusyPeriod::Resume::byFollowingScan
                                                        : BusyPeriod::Resume::atEnd);
        observer.compressionStarted();
        Compression(folders, observer, result)
            .run(planCompression(folders, listedGames), std::max(threads, 1));
    }
    observer.compressionFinished();
    return result;
}

const char* compressionProblemText(CompressionProblem problem) {
    switch (problem) {
        case CompressionProblem::unreadableFile:
            return "a file could not be read";
        case CompressionProblem::notWritten:
            return "the archive could not be written (is the disk full?)";
        case CompressionProblem::notVerified:
            return "the archive did not read back the same as its files";
        case CompressionProblem::notPlaced:
            return "the archive could not be given its name";
        case CompressionProblem::archiveAppeared:
            return "an archive of that name appeared meanwhile";
        case CompressionProblem::folderUnsafe:
            return "its folder is a link or lies outside the ROM folder";
        case CompressionProblem::setAsideUnusable:
            return "the set-aside folder could not be made, or is a link";
        case CompressionProblem::notMoved:
            return "it could not be moved";
        case CompressionProblem::notFlushed:
            return "the archive is in place, but could not be flushed to the disk";
        case CompressionProblem::archiveDiffers:
            return "an archive of its name exists and does not hold it as it is: both are kept";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string compressionFailureText(const CompressionFailure& failure) {
    // An errno of 0 means no cause, and the text is then the problem's wording alone.
    const std::string cause = failure.error != 0 ? std::strerror(failure.error) : "";
    const bool unwritten = failure.problem == CompressionProblem::notWritten ||
                           failure.problem == CompressionProblem::notPlaced;
    // Only notWritten and notPlaced that carry an errno are worded by that errno; e.g. notPlaced
    // with EACCES names the folder as unwritable.
    if (failure.error == 0 || !unwritten) {
        std::string text = compressionProblemText(failure.problem);
        return cause.empty() ? text : text + " (" + cause + ")";
    }
    switch (failure.error) {
        case EROFS:
        case EACCES:
        case EPERM:
            return "the folder " + failure.folder +
                   " cannot be written into (it is read-only or immutable: " + cause + ")";
        case ENOSPC:
        case EDQUOT:
            return "the archive could not be written: " + cause + " (is the disk full?)";
        default:
            return "the archive could not be written: " + cause;
    }
}

std::string compressionFailureMessage(const std::vector<CompressionFailure>& failures) {
    if (failures.empty()) return {};
    std::string text =
        "These were not compressed or moved; their files are still where they were:\n";
    // E.g. 20 failures list the first 15 and end with "... and 5 more".
    const size_t listed = std::min(failures.size(), kMaxListedFailures);
    for (size_t i = 0; i < listed; ++i)
        text += "\n" + failures[i].what + ": " + compressionFailureText(failures[i]);
    if (failures.size() > listed)
        text += "\n... and " + std::to_string(failures.size() - listed) + " more";
    return text;
}

}  // namespace qvr
