#pragma once
// A small tmpfs mounted for one test, to run writers into a real full disk. Mounting needs the
// right to mount (root in CI); where it is missing, mounted() is false and the test skips.
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qvr::test {

class SmallDisk {
public:
    SmallDisk(const std::string& mountPoint, uint64_t bytes) : path_(mountPoint) {
        std::filesystem::create_directories(path_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        mounted_ =
            ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    uint64_t freeBytes() const {
        struct statvfs disk {};
        ::statvfs(path_.c_str(), &disk);
        return uint64_t(disk.f_bavail) * disk.f_frsize;
    }
    // Fills the disk with a file of its own (name kFiller) until `bytes` stay free, in whole
    // pages as the disk counts them.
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
    std::string path_;
    bool mounted_ = false;
};

}  // namespace qvr::test
