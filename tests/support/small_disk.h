#pragma once
// A folder that fills up: writes into it fail as they do on a full disk. As root it becomes a
// small tmpfs (the writes fail with "no space"); where mounting is not allowed, the failure is
// injected instead: once armed, no file this process or its children write may grow beyond
// the space the tmpfs would have had left (the writes fail with "file too large").
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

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
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (armed_) {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            ::signal(SIGXFSZ, SIG_DFL);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Called once the folder holds its files.
    void arm() {
        if (mounted_ || armed_) return;
        uint64_t used = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_regular_file()) used += entry.file_size();
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = rlim_t(used < capacity_ ? capacity_ - used : 0);
        ::signal(SIGXFSZ, SIG_IGN);
        armed_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }

private:
    std::string folder_;
    uint64_t capacity_;
    bool mounted_ = false;
    bool armed_ = false;
    rlimit saved_{};
};

}  // namespace qvr::test
