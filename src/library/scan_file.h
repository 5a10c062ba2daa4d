#pragma once
// Reading the files of a ROM tree, which may be hostile: only regular files are opened (a
// fifo or device named GAME.SMC would block or never end), and the file is checked after it
// is opened, not only by name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qvr {

// True when `path` names something that exists and is not a regular file (a folder, fifo,
// socket or device). Such entries are not ROM files and are passed over.
bool isSpecialFile(const std::string& path);

class ScanFile {
public:
    // Opens a regular file for reading; nullopt when it is missing, unreadable or not a
    // regular file.
    static std::optional<ScanFile> open(const std::string& path);
    ~ScanFile();
    ScanFile(ScanFile&& other) noexcept;
    ScanFile& operator=(ScanFile&&) = delete;
    ScanFile(const ScanFile&) = delete;

    uint64_t size() const { return size_; }
    // Reads up to `length` bytes; the count read (less at the end of the file), or nullopt on
    // a read error.
    std::optional<size_t> read(uint8_t* dest, size_t length);
    // Hands the open descriptor over (to zlib); the ScanFile no longer closes it.
    int release();

private:
    ScanFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace qvr
