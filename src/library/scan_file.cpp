/*
 * Opens ROM-tree files only when they are regular files, checking by name and again through the
 * open descriptor. Files are read in full, with retries on interrupted reads.
 */
#include "library/scan_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qvr {

// A name that cannot be stat'ed counts as not special, leaving the failure to the open that
// follows.
bool isSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::optional<ScanFile> ScanFile::open(const std::string& path) {
    if (isSpecialFile(path)) return std::nullopt;
    // O_NONBLOCK: should the name have become a fifo since the check, opening must not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return ScanFile(fd, uint64_t(st.st_size));
}

ScanFile::~ScanFile() {
    if (fd_ >= 0) ::close(fd_);
}

ScanFile::ScanFile(ScanFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

// Returns the bytes read, which are fewer than length when the file ends early; any error other
// than EINTR gives nullopt.
std::optional<size_t> ScanFile::read(uint8_t* dest, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::read(fd_, dest + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += size_t(n);
    }
    return done;
}

int ScanFile::release() { return std::exchange(fd_, -1); }

}  // namespace qvr
