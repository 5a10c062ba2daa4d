#pragma once
// One running instance: per user, a lock file named after the window caption; and per working
// folder, whatever the environment, a lock on the folder itself, so that two instances never
// write the same qvr.cfg and qvr.dat.
#include <string>

namespace qvr::platform {

class SingleInstanceLock {
public:
    SingleInstanceLock(const std::string& name, const std::string& workingFolder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process holds the user's lock and no other instance holds the working
    // folder's.
    bool acquired() const { return nameFd_ >= 0 && !folderBusy_; }

private:
    int nameFd_ = -1;
    int folderFd_ = -1;
    bool folderBusy_ = false;
};

}  // namespace qvr::platform
