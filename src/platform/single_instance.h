#pragma once
// One running instance: per user, a lock file named after the window caption; and per working
// folder, whatever the environment, a lock on the folder itself, so that two instances never
// write the same qvr.cfg and qvr.dat.
#include <string>

namespace qvr::platform {

// An exclusive lock that ends with its holder, a killed one too: on a folder itself (nothing is
// left in it) or on a lock file, created when missing, never followed through a link and
// removed when the lock is let go (a killed holder's file is taken over by the next).
// Locks belong to the open file: a second lock object in the same process conflicts with the
// first just as another process does. What the holder starts does not inherit it.
class ExclusiveLock {
public:
    enum class Target { folder, file };
    ExclusiveLock(const std::string& path, Target target);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another holder has it. Neither held nor busy: the path could not be opened or its file
    // system has no locks.
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string path_;  // the lock file's, removed with the lock
};

class SingleInstanceLock {
public:
    SingleInstanceLock(const std::string& name, const std::string& workingFolder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process holds the user's lock and no other instance holds the working
    // folder's.
    bool acquired() const { return nameFd_ >= 0 && !folder_.busy(); }

private:
    int nameFd_ = -1;
    // A folder that cannot be locked (a file system without locks) stops nobody.
    ExclusiveLock folder_;
};

}  // namespace qvr::platform
