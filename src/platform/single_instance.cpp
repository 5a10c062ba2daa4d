#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/hex_name.h"

namespace qvr::platform {

namespace {

// The user's runtime folder when there is one, then /tmp (the user id is in the name).
std::vector<std::string> lockFolders() {
    std::vector<std::string> folders;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') folders.push_back(runtime);
    folders.push_back("/tmp");
    return folders;
}

// Long names are cut to keep within the file-name limit; 100 bytes tell captions apart.
std::string lockFileName(const std::string& name) {
    return "qvr-" + std::to_string(getuid()) + "-" + hexName(name).substr(0, 200) + ".lock";
}

struct Lock {
    int fd = -1;        // held while not -1
    bool busy = false;  // another holder has it
};

// An exclusive flock() on the open file `fd`, which is closed when the lock is not taken. The locks
// belong to the open file description: a second lock object in the same process conflicts with the
// first just as another process does. The descriptors are not inherited by the programs QVR starts,
// which must not keep a lock after QVR has ended.
Lock lockOrClose(int fd) {
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, false};
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return {-1, busy};
}

int openNameLock(const std::string& name) {
    for (const std::string& folder : lockFolders()) {
        const std::string path = joinPath(folder, lockFileName(name));
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) return fd;
    }
    return -1;
}

}  // namespace

namespace {

// The lock file at `path` is still the one `fd` has open: a holder removes it when it lets go,
// and a lock taken on a file removed meanwhile guards nothing.
bool stillAtPath(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

ExclusiveLock::ExclusiveLock(const std::string& path, Target target) {
    if (target == Target::folder) {
        const Lock lock = lockOrClose(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        fd_ = lock.fd;
        busy_ = lock.busy;
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Lock lock =
            lockOrClose(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        busy_ = lock.busy;
        if (lock.fd < 0) return;
        if (stillAtPath(lock.fd, path)) {
            fd_ = lock.fd;
            path_ = path;
            return;
        }
        close(lock.fd);
    }
}

ExclusiveLock::~ExclusiveLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that whoever opens the name next makes a new file.
    if (!path_.empty()) unlink(path_.c_str());
    close(fd_);
}

// The working folder itself is locked: no file is left in it, and every user and environment
// that can open the folder meets the lock.
SingleInstanceLock::SingleInstanceLock(const std::string& name, const std::string& workingFolder)
    : nameFd_(lockOrClose(openNameLock(name)).fd),
      folder_(workingFolder, ExclusiveLock::Target::folder) {}

SingleInstanceLock::~SingleInstanceLock() {
    if (nameFd_ >= 0) close(nameFd_);
}

}  // namespace qvr::platform
