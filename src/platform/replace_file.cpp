/*
 * Replaces a file with a fully written temporary one. The temporary file's data are flushed to
 * disk before the rename, so the target holds either its old content or the whole new one.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_system.h"

namespace qvr::platform {

bool replaceFile(const std::string& temporary, const std::string& target) {
    int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (flushed) {
        if (fileExists(target)) setNormalAttributes(target);
        if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    }
    // On any failure, the temporary file is removed and the target is left as it was.
    std::remove(temporary.c_str());
    return false;
}

bool flushFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}

}  // namespace qvr::platform
