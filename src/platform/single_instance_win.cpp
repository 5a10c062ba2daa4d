#include <fcntl.h>
#include <io.h>

#include <map>
#include <mutex>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/hex_name.h"
#include "platform/single_instance.h"
#include "platform/windows_api.h"

namespace qvr::platform {

namespace {

struct Lock {
    int fd = -1;        // held while not -1
    bool busy = false;  // another holder has it
};

// Opens (creating it when missing) and locks the file with LockFileEx without waiting. The
// lock ends with its holder's handle, a killed holder's too; the handle is not inherited by
// the programs QVR starts.
Lock lockFile(const std::string& path) {
    HANDLE file =
        CreateFileW(windows::apiPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &at)) {
        const bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(file);
        return {-1, busy};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR);
    if (fd < 0) CloseHandle(file);
    return {fd, false};
}

// The folder locks live beside the handles that hold them, keyed by the handle's number.
std::mutex folderLocksGuard;
std::map<int, windows::Handle> folderLocks;

Lock lockFolder(const std::string& path) {
    HANDLE folder = CreateFileW(windows::apiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    bool busy = false;
    windows::Handle lock = windows::lockFolderIdentity(folder, busy);
    const int fd = lock ? _open_osfhandle(reinterpret_cast<intptr_t>(folder), _O_RDONLY) : -1;
    if (fd < 0) {
        CloseHandle(folder);
        return {-1, busy};
    }
    std::lock_guard guard(folderLocksGuard);
    folderLocks[fd] = std::move(lock);
    return {fd, false};
}

void release(int fd) {
    {
        std::lock_guard guard(folderLocksGuard);
        folderLocks.erase(fd);
    }
    _close(fd);
}

}  // namespace

ExclusiveLock::ExclusiveLock(const std::string& path, Target target) {
    const Lock lock = target == Target::folder ? lockFolder(path) : lockFile(path);
    fd_ = lock.fd;
    busy_ = lock.busy;
    if (target == Target::file && fd_ >= 0) path_ = path;
}

ExclusiveLock::~ExclusiveLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that whoever opens the name next makes a new file.
    if (!path_.empty()) DeleteFileW(windows::apiPath(path_).c_str());
    release(fd_);
}

// Per user: a lock file in the user's own temporary folder.
SingleInstanceLock::SingleInstanceLock(const std::string& name, const std::string& workingFolder)
    : nameFd_(lockFile(joinPath(temporaryFolder(), "qvr-" + hexName(name).substr(0, 200) + ".lock"))
                  .fd),
      folder_(workingFolder, ExclusiveLock::Target::folder) {}

SingleInstanceLock::~SingleInstanceLock() {
    if (nameFd_ >= 0) _close(nameFd_);
}

}  // namespace qvr::platform
