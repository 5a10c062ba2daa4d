#pragma once
// A write failure made real without a disk to fill: while a FileSizeLimit lives, no file this
// process (or a process it starts) writes may grow beyond `bytes`; a write past it fails with
// EFBIG ("File too large") instead of raising SIGXFSZ, whose ignoring started processes inherit.
#include <sys/resource.h>

#include <csignal>

namespace qvr::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace qvr::test
