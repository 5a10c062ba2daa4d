#pragma once
// Reading a file that may be hostile: only a regular file opens (a fifo or a device under a
// ROM's name would block or never end), and that is checked on the open file, not only by name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qvr::platform {

// True when `path` names something that exists and is not a regular file (a folder, fifo,
// socket or device).
bool isSpecialFile(const std::string& path);

class ReadFile {
public:
    // Opens a regular file for reading; nullopt when it is missing, unreadable or not a
    // regular file.
    static std::optional<ReadFile> open(const std::string& path);
    ~ReadFile();
    ReadFile(ReadFile&& other) noexcept;
    ReadFile& operator=(ReadFile&&) = delete;
    ReadFile(const ReadFile&) = delete;

    // The size when it was opened.
    uint64_t size() const { return size_; }
    // Reads up to `length` bytes at the current position; the count read (less at the end of
    // the file), or nullopt on a read error.
    std::optional<size_t> read(void* dest, size_t length);

private:
    ReadFile(intptr_t handle, uint64_t size) : handle_(handle), size_(size) {}
    intptr_t handle_ = -1;  // the system's handle for the open file, -1 for none
    uint64_t size_ = 0;
};

}  // namespace qvr::platform
