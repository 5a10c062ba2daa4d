#pragma once
// The folders a scan pass visits: the ROM folder and every folder below it, breadth first.
#include <string>
#include <vector>

#include "platform/file_stamp.h"

namespace qvr {

struct ScanFolder {
    std::string path;       // the ROM folder, or a folder below it joined with '/'
    std::string subfolder;  // path relative to the ROM folder; empty for the ROM folder itself
    // Its entries with their stamps, as the folder was listed for the list: a pass takes its
    // files from here instead of listing (and looking at every file of) the folder again.
    std::vector<platform::StampedEntry> entries;
};

// Each folder is opened in turn and its subfolders are appended at the end of the list, in
// the order the listing returns them. Links to folders are not followed; unreadable folders
// are listed but hold nothing. An empty ROM path gives no folders.
std::vector<ScanFolder> buildFolderList(const std::string& romPath);

}  // namespace qvr
