#pragma once
// A folder that fills up: writes into it fail as they do on a full disk. As root it becomes a
// small tmpfs (the writes fail with "no space"); where mounting is not allowed, the failure is
// injected instead: once armed, no file this process or its children write may grow beyond
// the space the tmpfs would have had left (the writes fail with "file too large"). Tests that
// need a real disk (leaveFree) skip unless mounted().
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/file_size_limit.h"

namespace qvr::test {

class SmallDisk {
public:
    // `folder` is made when missing; it must be empty.
    SmallDisk(std::string folder, uint64_t capacity)
        : folder_(std::move(folder)), capacity_(capacity) {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(capacity) + ",mode=0700";
        mounted_ =
            ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        limit_.reset();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return folder_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // Called once the folder holds its files.
    void arm() {
        if (mounted_ || limit_) return;
        uint64_t used = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_regular_file()) used += entry.file_size();
        limit_.emplace(rlim_t(used < capacity_ ? capacity_ - used : 0));
    }

    uint64_t freeBytes() const {
        struct statvfs disk {};
        ::statvfs(folder_.c_str(), &disk);
        return uint64_t(disk.f_bavail) * disk.f_frsize;
    }
    // Fills the mounted disk with a file of its own (name kFiller) until `bytes` stay free, in
    // whole pages as the disk counts them.
    void leaveFree(uint64_t bytes) {
        std::filesystem::remove(file(kFiller));
        const uint64_t fill = freeBytes() > bytes ? freeBytes() - bytes : 0;
        std::ofstream out(file(kFiller), std::ios::binary);
        const std::vector<char> block(4096, 'f');
        for (uint64_t written = 0; written < fill; written += block.size())
            out.write(block.data(),
                      std::streamsize(std::min<uint64_t>(block.size(), fill - written)));
    }

    static constexpr const char* kFiller = "filler";

private:
    std::string folder_;
    uint64_t capacity_;
    bool mounted_ = false;
    std::optional<FileSizeLimit> limit_;
};

}  // namespace qvr::test
