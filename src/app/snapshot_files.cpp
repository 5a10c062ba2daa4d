#include "app/snapshot_files.h"

#include "imaging/picture_file.h"
#include "platform/file_system.h"
#include "platform/read_file.h"

namespace qvr {

bool DiskSnapshotFiles::canOpen(const std::string& path) {
    // Snapshots carry the game's own spelling as a rule: the folder, which may hold thousands,
    // is listed only for a name that is not there as it stands.
    const std::optional<std::string> found =
        platform::fileExists(path) ? std::optional(path) : platform::resolvePath(path);
    if (!found || !platform::fileExists(*found)) return false;
    return platform::ReadFile::open(*found).has_value();
}

std::optional<Picture> DiskSnapshotFiles::load(const std::string& path, PictureFormat format) {
    return LoadPicture(path, format);
}

}  // namespace qvr
