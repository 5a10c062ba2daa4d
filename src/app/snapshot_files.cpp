#include "app/snapshot_files.h"

#include "imaging/picture_file.h"
#include "platform/file_system.h"
#include "platform/read_file.h"

namespace qvr {

bool DiskSnapshotFiles::canOpen(const std::string& path) {
    const std::optional<std::string> found = platform::resolvePath(path);
    if (!found || !platform::fileExists(*found)) return false;
    return platform::ReadFile::open(*found).has_value();
}

std::optional<Picture> DiskSnapshotFiles::load(const std::string& path, PictureFormat format) {
    return LoadPicture(path, format);
}

}  // namespace qvr
