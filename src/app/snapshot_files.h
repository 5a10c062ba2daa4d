#pragma once
// Where the preview finds and loads snapshot files. The program reads them from disk; tests
// hand the preview thread pictures from memory.
#include <optional>
#include <string>

#include "imaging/picture.h"
#include "imaging/picture_format.h"

namespace qvr {

class SnapshotFiles {
public:
    virtual ~SnapshotFiles() = default;
    // True when the file can be opened for reading; its name is matched without regard to case.
    virtual bool canOpen(const std::string& path) = 0;
    // The picture, decoded as `format`; nullopt when it cannot be read or decoded.
    virtual std::optional<Picture> load(const std::string& path, PictureFormat format) = 0;
};

// The snapshot folder on disk, decoded by the imaging facility.
class DiskSnapshotFiles : public SnapshotFiles {
public:
    bool canOpen(const std::string& path) override;
    std::optional<Picture> load(const std::string& path, PictureFormat format) override;
};

}  // namespace qvr
