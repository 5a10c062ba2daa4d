#pragma once
// What compressing the library will do, worked out before anything is touched: per listed game
// in list order, the ROM archive to make, the save files to set aside and the save archive to
// make; then the save data of no listed game to move into qvr_unmatched. The real run carries
// the plan out step by step; a dry run only shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/rom_info.h"

namespace qvr {

inline constexpr char kSaveExistsFolder[] = "qvr_save_exists";
inline constexpr char kUnmatchedFolder[] = "qvr_unmatched";

struct CompressionFolders {
    std::string romFolder;   // absolute
    std::string saveFolder;  // absolute
    bool romFolderOnCdRom = false;
};

struct PackedFile {
    std::string path;       // where it lies
    std::string entryName;  // its name in the archive: the file's own name
    uint64_t size = 0;
};

struct PlannedArchive {
    std::string target;  // a name no file holds yet
    std::vector<PackedFile> files;
    uint64_t bytes() const;
};

struct PlannedMove {
    std::string from;
    std::string folder;  // the set-aside folder
    std::string name;    // the first free name there as the plan sees it; the run picks afresh
    uint64_t size = 0;
};

struct GamePlan {
    std::string game;  // its subfolder and file name, as the user knows it
    std::optional<PlannedArchive> romArchive;
    // ROM files lying beside the game's existing ROM archive (a run killed after placing it):
    // deleted when the archive holds them as they are, else reported.
    std::optional<PlannedArchive> romLeftover;
    std::vector<PlannedMove> setAside;  // into qvr_save_exists: their archive exists already
    std::optional<PlannedArchive> saveArchive;
    bool folderUnsafe = false;  // its folder is a link or not below the ROM folder: not touched
};

struct CompressionPlan {
    CompressionFolders folders;
    std::vector<GamePlan> games;         // the listed games that have something to do
    std::vector<PlannedMove> unmatched;  // into qvr_unmatched
    // Progress steps: one per ROM archive or leftover, per packed save file and per file moved.
    int units() const;
};

// Plans the compression of `listedGames` (in list order). Reads folder listings only. Only
// regular files are packed or moved; links to folders are never followed.
CompressionPlan planCompression(const CompressionFolders& folders,
                                const std::vector<const RomInfo*>& listedGames);

}  // namespace qvr
