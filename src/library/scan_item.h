#pragma once
// The files of one folder that a scan pass examines, in the order it examines them: compressed
// single files, then zip archives, then raw images pattern by pattern; within each pass in the
// order the file system listed the folder.
#include <cstdint>
#include <string>
#include <vector>

#include "library/folder_list.h"
#include "platform/file_system.h"

namespace qvr {

using FolderListing = std::vector<platform::DirEntry>;

enum class ItemKind {
    compressedImage,  // GAME.SMZ: one gzip-compressed image
    numberedSet,      // GAME.1Z, GAME.2Z ...: gzip-compressed parts of a split image
    zipArchive,
    rawImage,
    splitImage,  // GAME.1, GAME.2 ...: the parts of a split image
};

struct ScanItem {
    ItemKind kind = ItemKind::rawImage;
    const ScanFolder* folder = nullptr;  // an entry of the pass's folder list, which outlives it
    std::string name;
    uint64_t size = 0;  // bytes on disk when the folder was listed

    std::string path() const { return platform::joinPath(folder->path, name); }
};

std::vector<ScanItem> folderItems(const ScanFolder& folder, const FolderListing& listing);

// The folder's progress range: its entries whose names are those of ROM, split, zip or
// compressed files. Some (later parts of a set) are never examined alone.
int progressRange(const FolderListing& listing);

}  // namespace qvr
