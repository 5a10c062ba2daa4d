/*
 * The POSIX side of ReadFile: the name is checked first, and then the descriptor that was actually
 * opened is checked with fstat. A file swapped for a fifo or device between the two checks is
 * still refused, and reads loop until the buffer is full or the file ends.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qvr::platform {

bool isSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::optional<ReadFile> ReadFile::open(const std::string& path) {
    if (isSpecialFile(path)) return std::nullopt;
    // O_NONBLOCK: should the name have become a fifo since the check, opening must not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // This is the check that counts: it looks at what was opened, not at the name.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadFile(fd, uint64_t(st.st_size));
}

ReadFile::~ReadFile() {
    if (handle_ >= 0) ::close(int(handle_));
}

ReadFile::ReadFile(ReadFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

std::optional<size_t> ReadFile::read(void* dest, size_t length) {
    auto* bytes = static_cast<uint8_t*>(dest);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(int(handle_), bytes + done, length - done);
        // A read interrupted by a signal is not an error, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        // At the end of the file, the count so far is returned, which may be less than asked for.
        if (n == 0) break;
        done += size_t(n);
    }
    return done;
}

}  // namespace qvr::platform
