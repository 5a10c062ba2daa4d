/*
 * Flushes the whole file system holding `path` with syncfs; false when opening or flushing fails.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace qvr::platform {

bool flushFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    return flushed;
}

}  // namespace qvr::platform
