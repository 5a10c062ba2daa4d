#pragma once
// A folder that fills up: writes into it fail as they do on a full disk. As root it becomes a
// small tmpfs (the writes fail with "no space"); where mounting is not allowed, the failure is
// injected instead: once armed, no file this process or its children write may grow beyond
// the space the tmpfs would have had left (the writes fail with "file too large").
#include <sys/mount.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/file_size_limit.h"

namespace qvr::test {

class SmallDisk {
public:
    // `folder` must exist and be empty.
    SmallDisk(std::string folder, uint64_t capacity)
        : folder_(std::move(folder)), capacity_(capacity) {
        const std::string options = "size=" + std::to_string(capacity);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        limit_.reset();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Called once the folder holds its files.
    void arm() {
        if (mounted_ || limit_) return;
        uint64_t used = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_regular_file()) used += entry.file_size();
        limit_.emplace(rlim_t(used < capacity_ ? capacity_ - used : 0));
    }

private:
    std::string folder_;
    uint64_t capacity_;
    bool mounted_ = false;
    std::optional<FileSizeLimit> limit_;
};

}  // namespace qvr::test
