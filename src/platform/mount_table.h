#pragma once
// Finding the mount that holds a path in a mount table of the /proc/self/mounts form.
#include <optional>
#include <string>

namespace qvr::platform {

struct MountEntry {
    std::string mountPoint;
    std::string fsType;
    bool readOnly = false;
};

// The entry whose mount point is the longest whole-component prefix of `canonicalPath`; of equal
// mount points the last listed wins (it is mounted on top). Nullopt when none matches.
std::optional<MountEntry> findMount(const std::string& mountsText,
                                    const std::string& canonicalPath);

}  // namespace qvr::platform
