#include "library/folder_list.h"

#include <utility>

#include "platform/file_system.h"

namespace qvr {

std::vector<ScanFolder> buildFolderList(const std::string& romPath) {
    if (romPath.empty()) return {};  // no ROM folder set: nothing to scan, not the current one
    std::vector<ScanFolder> folders{{platform::withoutTrailingSeparators(romPath), "", {}}};
    for (size_t i = 0; i < folders.size(); ++i) {
        // The listing leaves out links to folders, so a link loop cannot make this list endless.
        auto entries = platform::listFolderStamped(folders[i].path);
        for (const auto& entry : entries) {
            if (!entry.isFolder) continue;
            // Appending may move the list: the parent is looked up again each time.
            std::string subfolder =
                folders[i].subfolder.empty() ? entry.name : folders[i].subfolder + "/" + entry.name;
            std::string path = platform::joinPath(folders[i].path, entry.name);
            folders.push_back({std::move(path), std::move(subfolder), {}});
        }
        folders[i].entries = std::move(entries);
    }
    return folders;
}

}  // namespace qvr
