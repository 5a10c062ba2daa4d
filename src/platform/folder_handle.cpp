#include "platform/folder_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace qvr::platform {

namespace {

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

std::vector<std::string> entryNames(int folderFd) {
    std::vector<std::string> names;
    // fdopendir takes the descriptor it is given: a duplicate keeps the handle's own open.
    const int listingFd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (listingFd < 0) return names;
    DIR* dir = fdopendir(listingFd);
    if (!dir) {
        ::close(listingFd);
        return names;
    }
    rewinddir(dir);  // the duplicate shares its position with earlier listings
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

std::optional<FolderHandle> FolderHandle::open(const std::string& path) {
    // A trailing separator would make the system resolve a link in the last component.
    const std::string folder = withoutTrailingSeparators(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return FolderHandle(fd);
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
}

void FolderHandle::deleteFiles() const {
    // Without AT_REMOVEDIR unlinkat refuses folders and never follows a link.
    for (const std::string& name : entryNames(fd_)) ::unlinkat(fd_, name.c_str(), 0);
}

std::error_code FolderHandle::writeFile(const std::string& name, const void* data,
                                        size_t size) const {
    const int fd =
        ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return lastError();
    const auto* bytes = static_cast<const char*>(data);
    std::error_code failure;
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = lastError();
            break;
        }
        bytes += n;
        size -= size_t(n);
    }
    // Some file systems report a full disk or quota only when the file is closed.
    if (::close(fd) != 0 && !failure) failure = lastError();
    return failure;
}

bool FolderHandle::tryLock() const { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

std::time_t FolderHandle::modified() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? st.st_mtime : 0;
}

}  // namespace qvr::platform
