// The parts of the file system that are the same on every system: path texts, and the searches
// by name and pattern over the system's own folder walk.
#include <algorithm>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/name_case.h"
#include "platform/read_file.h"

namespace qvr::platform {

namespace {

bool isSeparator(char c) { return c == '/' || (kWindowsHost && c == '\\'); }

size_t lastSeparator(const std::string& path) {
    return kWindowsHost ? path.find_last_of("/\\") : path.rfind('/');
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (isSeparator(folder.back())) return folder + name;
    return folder + "/" + name;
}

bool isAbsolutePath(const std::string& path) {
    if (!kWindowsHost) return !path.empty() && path.front() == '/';
    // A drive's root, or a network share; "/x" and "C:x" still depend on the current drive
    // or that drive's current folder.
    const bool drive = path.size() >= 3 && path[1] == ':' && isSeparator(path[2]) &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]));
}

std::string withoutTrailingSeparators(std::string path) {
    // A root keeps its separator: "/", or a drive's root on Windows.
    const size_t root = kWindowsHost && path.size() >= 3 && path[1] == ':' ? 3 : 1;
    while (path.size() > root && isSeparator(path.back())) path.pop_back();
    return path;
}

std::string baseName(const std::string& path) {
    const size_t slash = lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const size_t slash = lastSeparator(path);
    if (slash == std::string::npos) return "";
    if (slash == 0) return path.substr(0, 1);
    // A drive's root keeps its separator: the folder of "C:/a" is "C:/", not "C:".
    if (kWindowsHost && slash == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, slash);
}

bool wildcardMatch(const std::string& pattern, const std::string& name) {
    return nameMatches(pattern, name);
}

std::vector<DirEntry> findFiles(const std::string& folder, const std::string& pattern) {
    std::vector<DirEntry> found;
    listFolder(
        folder, [&](const std::string& name) { return wildcardMatch(pattern, name); },
        [&](const DirEntry& entry) {
            found.push_back(entry);
            return true;
        });
    return found;
}

std::optional<std::string> resolveName(const std::string& folder, const std::string& name) {
    std::optional<std::string> found;
    listFolder(
        folder, [&](const std::string& listed) { return sameName(listed, name); },
        [&](const DirEntry& entry) {
            found = joinPath(folder, entry.name);
            return false;
        });
    return found;
}

std::optional<std::string> resolvePath(const std::string& path) {
    return resolveName(folderOf(path), baseName(path));
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, uint64_t maxSize) {
    // Only a regular file is read: a named pipe must not hang the caller.
    auto file = ReadFile::open(path);
    if (!file || file->size() > maxSize) return std::nullopt;
    // One byte more than the size: a file that grew since is noticed, and read on.
    std::vector<uint8_t> data(size_t(file->size()) + 1);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > maxSize) return std::nullopt;
            data.resize(size_t(std::min<uint64_t>(uint64_t(used) * 2, maxSize + 1)));
        }
        const auto n = file->read(data.data() + used, data.size() - used);
        if (!n) return std::nullopt;
        if (*n == 0) break;
        used += *n;
    }
    if (used > maxSize) return std::nullopt;
    data.resize(used);
    return data;
}

}  // namespace qvr::platform
