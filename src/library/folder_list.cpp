#include "library/folder_list.h"

#include <utility>

#include "platform/file_system.h"

namespace qvr {

std::vector<ScanFolder> buildFolderList(const std::string& romPath) {
    if (romPath.empty()) return {};  // no ROM folder set: nothing to scan, not the current one
    std::vector<ScanFolder> folders{{platform::withoutTrailingSeparators(romPath), ""}};
    for (size_t i = 0; i < folders.size(); ++i) {
        // The listing leaves out links to folders, so a link loop cannot make this list endless.
        for (const auto& entry : platform::findFiles(folders[i].path, "*.*")) {
            if (!entry.isFolder) continue;
            std::string subfolder =
                folders[i].subfolder.empty() ? entry.name : folders[i].subfolder + "/" + entry.name;
            folders.push_back(
                {platform::joinPath(folders[i].path, entry.name), std::move(subfolder)});
        }
    }
    return folders;
}

}  // namespace qvr
