/*
 * Creates each folder along a slash-separated path, shortest prefix first, then the whole path.
 */
#include "archive/folder_path.h"

#include "platform/file_system.h"

namespace qvr {

void createFolderPath(const std::string& path) {
    size_t separator = path.find('/');
    if (separator == std::string::npos) return;
    for (; separator != std::string::npos; separator = path.find('/', separator + 1)) {
        // A leading slash is skipped because its prefix is empty; for "a/b/c" this creates "a" and
        // "a/b" before "a/b/c".
        if (separator > 0) platform::createFolder(path.substr(0, separator));
    }
    platform::createFolder(path);
}

}  // namespace qvr
