#pragma once
// One running instance per user: a lock file named after the window caption.
#include <string>

namespace qvr::platform {

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process holds the lock (no other instance runs).
    bool acquired() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace qvr::platform
