#include "app/snapshot_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "imaging/picture_file.h"
#include "platform/file_system.h"

namespace qvr {

bool DiskSnapshotFiles::canOpen(const std::string& path) {
    // Snapshots carry the game's own spelling as a rule: the folder, which may hold thousands,
    // is listed only for a name that is not there as it stands.
    const std::optional<std::string> found =
        platform::fileExists(path) ? std::optional(path) : platform::resolvePath(path);
    if (!found || !platform::fileExists(*found)) return false;
    const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<Picture> DiskSnapshotFiles::load(const std::string& path, PictureFormat format) {
    return LoadPicture(path, format);
}

}  // namespace qvr
