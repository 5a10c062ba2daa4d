#include "library/library_compression.h"

#include <algorithm>

#include "archive/verified_archive.h"
#include "library/set_aside_folder.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// The message names this many failures and counts the rest.
constexpr size_t kMaxListedFailures = 15;

CompressionProblem problemOf(ArchiveWriteResult result) {
    switch (result) {
        case ArchiveWriteResult::sourceUnreadable:
            return CompressionProblem::unreadableFile;
        case ArchiveWriteResult::verifyFailed:
            return CompressionProblem::notVerified;
        case ArchiveWriteResult::replaceFailed:
            return CompressionProblem::notPlaced;
        case ArchiveWriteResult::writeFailed:
        case ArchiveWriteResult::written:
            break;
    }
    return CompressionProblem::notWritten;
}

// BusyFlag for the files' part of the command.
class CompressionBusyPeriod {
public:
    CompressionBusyPeriod(SharedSignals& signals, bool scanEndsIt)
        : signals_(signals), scanEndsIt_(scanEndsIt) {
        signals_.BusyFlag = true;
    }
    ~CompressionBusyPeriod() {
        signals_.BusyFlag = false;
        if (!scanEndsIt_) signals_.ResumePreviewSignal.release();
    }
    CompressionBusyPeriod(const CompressionBusyPeriod&) = delete;
    CompressionBusyPeriod& operator=(const CompressionBusyPeriod&) = delete;

private:
    SharedSignals& signals_;
    bool scanEndsIt_;
};

class Compression {
public:
    Compression(const CompressionFolders& folders, CompressionObserver& observer,
                CompressionResult& result)
        : observer_(observer),
          result_(result),
          saveExists_(platform::joinPath(folders.saveFolder, kSaveExistsFolder)),
          unmatched_(platform::joinPath(folders.saveFolder, kUnmatchedFolder)) {}

    void run(const CompressionPlan& plan) {
        observer_.setRange(std::max(plan.units(), 1));
        observer_.keepAlive();
        for (const GamePlan& game : plan.games) {
            if (game.folderUnsafe)
                result_.failures.push_back({game.game, CompressionProblem::folderUnsafe});
            if (game.romArchive) {
                pack(*game.romArchive, game.game + " (ROM)");
                step(1);
            }
            for (const PlannedMove& move : game.setAside)
                if (moveInto(saveExists_, move)) ++result_.filesSetAside;
            if (game.saveArchive) {
                pack(*game.saveArchive, game.game + " (save files)");
                step(int(game.saveArchive->files.size()));
            }
        }
        for (const PlannedMove& move : plan.unmatched)
            if (moveInto(unmatched_, move)) ++result_.filesUnmatched;
        observer_.setPosition(std::max(plan.units(), 1));
    }

private:
    void step(int units) {
        position_ += units;
        observer_.setPosition(position_);
        observer_.keepAlive();
    }

    void pack(const PlannedArchive& archive, const std::string& what) {
        // An archive is only ever made anew: one that has appeared since the plan stays as it is.
        if (platform::resolvePath(archive.target)) {
            result_.failures.push_back({what, CompressionProblem::archiveAppeared});
            return;
        }
        std::vector<ArchiveMember> members;
        for (const PackedFile& file : archive.files) members.push_back({file.path, file.entryName});
        const ArchiveWriteResult written =
            writeVerifiedArchive(archive.target, members, [this] { observer_.keepAlive(); });
        if (written != ArchiveWriteResult::written) {
            result_.failures.push_back({what, problemOf(written)});
            return;
        }
        // A file changed since it was packed stays: it is newer than its copy in the archive.
        deletePackedSources(members);
        ++result_.archivesMade;
        result_.filesPacked += int(members.size());
        for (const ArchiveMember& member : members) result_.bytesPacked += member.size;
        result_.bytesInArchives += platform::fileSize(archive.target).value_or(0);
    }

    bool moveInto(SetAsideFolder& folder, const PlannedMove& move) {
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
    int position_ = 0;
};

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
                                  CompressionObserver& observer) {
    CompressionResult result;
    if (listedGames.empty()) return result;
    const CompressionFolders folders = compressionFolders(app);
    result.ran = true;
    result.romFolderOnCdRom = folders.romFolderOnCdRom;
    {
        CompressionBusyPeriod busy(signals, result.rescanFollows());
        observer.compressionStarted();
        Compression(folders, observer, result).run(planCompression(folders, listedGames));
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
    }
    return "";
}

std::string compressionFailureMessage(const std::vector<CompressionFailure>& failures) {
    if (failures.empty()) return {};
    std::string text =
        "These were not compressed or moved; their files are still where they were:\n";
    const size_t listed = std::min(failures.size(), kMaxListedFailures);
    for (size_t i = 0; i < listed; ++i)
        text += "\n" + failures[i].what + ": " + compressionProblemText(failures[i].problem);
    if (failures.size() > listed)
        text += "\n... and " + std::to_string(failures.size() - listed) + " more";
    return text;
}

}  // namespace qvr
