#include "library/compression_plan.h"

#include <filesystem>

#include "app/game_file_names.h"
#include "library/compression_names.h"
#include "library/folder_list.h"
#include "library/planned_folders.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"

namespace qvr {

namespace {

using platform::DirEntry;
using platform::joinPath;

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A name that stays inside its folder: no separator, not empty, not "." or "..".
bool isPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find_first_not_of('.') != std::string::npos;
}

// Part 1 of a split image: the text after the last dot is "1".
bool isFirstSplitPart(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot != std::string::npos && fileName.substr(dot + 1) == "1";
}

// The folder of a game below the ROM folder, or nullopt when its subfolder (from qvr.dat) would
// lead out of the ROM folder or through a link. A folder that is gone is returned: nothing is
// found in it.
std::optional<std::string> gameFolder(const std::string& romFolder, const std::string& subfolder) {
    std::string folder = romFolder;
    size_t start = 0;
    while (!subfolder.empty()) {
        const size_t slash = subfolder.find('/', start);
        const std::string part =
            subfolder.substr(start, slash == std::string::npos ? slash : slash - start);
        if (!isPlainName(part)) return std::nullopt;
        folder = joinPath(folder, part);
        if (platform::folderExists(folder) && !platform::FolderHandle::open(folder))
            return std::nullopt;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return folder;
}

uint64_t sizeOf(const std::vector<PackedFile>& files) {
    uint64_t bytes = 0;
    for (const PackedFile& file : files) bytes += file.size;
    return bytes;
}

class Planner {
public:
    explicit Planner(const CompressionFolders& folders)
        : folders_(folders),
          saveExists_(joinPath(folders.saveFolder, kSaveExistsFolder)),
          unmatched_(joinPath(folders.saveFolder, kUnmatchedFolder)) {}

    GamePlan planGame(const RomInfo& game) {
        GamePlan plan;
        plan.game = game.hasSubfolder() ? game.subfolder + "/" + game.fileName : game.fileName;
        const std::string stem = fileStem(game.fileName);
        const auto folder = isPlainName(game.fileName)
                                ? gameFolder(folders_.romFolder, game.subfolder)
                                : std::nullopt;
        plan.folderUnsafe = !folder;
        if (folder && !game.isCompressed && !folders_.romFolderOnCdRom)
            planRom(plan, *folder, game.fileName, stem);

        const std::string& save = folders_.saveFolder;
        // Decided once: an archive made by this game's own files is not an existing one.
        const bool archiveExists = view_.resolve(save, stem + ".zip").has_value();
        PlannedArchive saves{joinPath(save, stem + ".zip"), {}};
        const auto take = [&](const std::string& from, const DirEntry& entry) {
            if (archiveExists) {
                plan.setAside.push_back(move(from, entry, saveExists_));
            } else {
                saves.files.push_back({joinPath(from, entry.name), entry.name, entry.size});
                view_.remove(from, entry.name);
            }
        };
        // Beside the ROM; when that is the save folder itself, the next loop takes them.
        if (folder && !view_.sameFolder(*folder, save)) {
            for (const DirEntry& entry : packable(*folder, stem)) {
                if (view_.resolve(save, entry.name))
                    plan.setAside.push_back(move(*folder, entry, saveExists_));
                else
                    take(*folder, entry);
            }
        }
        for (const DirEntry& entry : packable(save, stem)) take(save, entry);
        if (!saves.files.empty()) plan.saveArchive = made(std::move(saves), save);
        return plan;
    }

    std::vector<PlannedMove> planUnmatched() {
        std::vector<std::string> folders{folders_.saveFolder};
        // A ROM folder on a disc holds nothing that could be moved away.
        if (!folders_.romFolderOnCdRom)
            for (const ScanFolder& folder : buildFolderList(folders_.romFolder))
                if (!isSaveOrSetAside(folder.path)) folders.push_back(folder.path);
        std::vector<PlannedMove> moves;
        for (const std::string& folder : folders) {
            for (const char* pattern : kSaveDataPatterns) {
                const auto matches = view_.find(folder, [&](const std::string& name) {
                    return platform::wildcardMatch(pattern, name);
                });
                for (const DirEntry& entry : matches)
                    if (!entry.isFolder && isUnmatchedSaveData(pattern, entry.name) &&
                        isRegularFile(joinPath(folder, entry.name)))
                        moves.push_back(move(folder, entry, unmatched_));
            }
        }
        return moves;
    }

private:
    // A save folder inside the ROM folder is visited once, and what was set aside stays aside.
    bool isSaveOrSetAside(const std::string& folder) {
        const std::string& save = folders_.saveFolder;
        return view_.sameFolder(folder, save) || view_.within(folder, saveExists_) ||
               view_.within(folder, unmatched_);
    }

    std::vector<DirEntry> packable(const std::string& folder, const std::string& stem) {
        std::vector<DirEntry> files;
        for (const DirEntry& entry :
             view_.find(folder, [&](const std::string& name) { return isGameFile(name, stem); }))
            if (!entry.isFolder && !isNeverPacked(entry.name) &&
                isRegularFile(joinPath(folder, entry.name)))
                files.push_back(entry);
        return files;
    }

    // The ROM archive to make, or, when it exists already, the ROM files still beside it.
    void planRom(GamePlan& plan, const std::string& folder, const std::string& fileName,
                 const std::string& stem) {
        const auto existing = view_.resolve(folder, stem + ".zip");
        PlannedArchive archive{joinPath(folder, existing ? existing->name : stem + ".zip"), {}};
        const auto add = [&](const std::string& name) {
            const auto file = view_.resolve(folder, name);
            if (!file || !isRegularFile(joinPath(folder, file->name))) return false;
            archive.files.push_back({joinPath(folder, file->name), file->name, file->size});
            return true;
        };
        // A killed run may have deleted the first parts of a split image, not yet the rest.
        if (!add(fileName) && !(existing && isFirstSplitPart(fileName))) return;
        for (int n = 2; isFirstSplitPart(fileName); ++n)
            if (!add(stem + "." + std::to_string(n))) break;
        if (archive.files.empty()) return;
        for (const PackedFile& file : archive.files) view_.remove(folder, file.entryName);
        if (existing)
            plan.romLeftover = std::move(archive);
        else
            plan.romArchive = made(std::move(archive), folder);
    }

    PlannedArchive made(PlannedArchive archive, const std::string& folder) {
        view_.add(folder, {platform::baseName(archive.target), false, 0, 0});
        return archive;
    }

    PlannedMove move(const std::string& folder, const DirEntry& entry, const std::string& into) {
        int n = 0;
        while (view_.resolve(into, setAsideName(entry.name, n))) ++n;
        PlannedMove planned{joinPath(folder, entry.name), into, setAsideName(entry.name, n),
                            entry.size};
        view_.remove(folder, entry.name);
        view_.add(into, {planned.name, false, entry.size, entry.modified});
        return planned;
    }

    const CompressionFolders& folders_;
    const std::string saveExists_;
    const std::string unmatched_;
    PlannedFolders view_;
};

}  // namespace

uint64_t PlannedArchive::bytes() const { return sizeOf(files); }

int CompressionPlan::units() const {
    size_t units = unmatched.size();
    for (const GamePlan& game : games)
        units += (game.romArchive ? 1 : 0) + (game.romLeftover ? 1 : 0) + game.setAside.size() +
                 (game.saveArchive ? game.saveArchive->files.size() : 0);
    return int(units);
}

CompressionPlan planCompression(const CompressionFolders& folders,
                                const std::vector<const RomInfo*>& listedGames) {
    CompressionPlan plan{folders, {}, {}};
    Planner planner(plan.folders);
    for (const RomInfo* game : listedGames) {
        GamePlan steps = planner.planGame(*game);
        if (steps.romArchive || steps.romLeftover || steps.saveArchive || !steps.setAside.empty() ||
            steps.folderUnsafe)
            plan.games.push_back(std::move(steps));
    }
    plan.unmatched = planner.planUnmatched();
    return plan;
}

}  // namespace qvr
