#include "library/folder_list.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "platform/file_system.h"

namespace qvr {

namespace {

// A folder's identity on disk, so that links leading back into the tree end the descent.
using FolderId = std::pair<dev_t, ino_t>;

bool firstVisit(const std::string& path, std::set<FolderId>& visited) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return visited.insert({st.st_dev, st.st_ino}).second;
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::vector<ScanFolder> buildFolderList(const std::string& romPath) {
    if (romPath.empty()) return {};  // no ROM folder set: nothing to scan, not the current one
    std::vector<ScanFolder> folders{{withoutTrailingSeparators(romPath), ""}};
    std::set<FolderId> visited;
    firstVisit(folders.front().path, visited);
    for (size_t i = 0; i < folders.size(); ++i) {
        for (const auto& entry : platform::findFiles(folders[i].path, "*.*")) {
            if (!entry.isFolder) continue;
            std::string path = platform::joinPath(folders[i].path, entry.name);
            if (!firstVisit(path, visited)) continue;
            std::string subfolder = folders[i].subfolder.empty()
                                        ? entry.name
                                        : folders[i].subfolder + "/" + entry.name;
            folders.push_back({std::move(path), std::move(subfolder)});
        }
    }
    return folders;
}

}  // namespace qvr
