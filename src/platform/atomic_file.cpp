#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/atomic_file_names.h"
#include "platform/file_system.h"

namespace qvr::platform {

namespace {

// Makes a rename durable: without it a power loss may bring back the old name's file. Returns
// the errno of a failure, or 0. A file system that cannot flush a folder at all is no failure:
// nothing more can be done there.
int syncFolder(const std::string& folder, const std::optional<int>& injected) {
    if (injected) return *injected;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP ? 0 : error;
}

// A temporary file is stale when it is still the regular file we opened, untouched for the
// given age and locked by no writer (a writer's lock ends with its process).
bool isStale(int fd, const std::string& path, std::chrono::seconds minimumAge) {
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
    const auto age =
        std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(opened.st_mtime);
    if (age < minimumAge) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    return lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
           named.st_dev == opened.st_dev;
}

std::string followedTarget(const std::string& target, Links links) {
    char resolved[PATH_MAX];
    if (links == Links::replace || !realpath(target.c_str(), resolved)) return target;
    return resolved;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target, Links links)
    : target_(followedTarget(target, links)) {
    const AtomicWriteFaults injected = currentAtomicWriteFaults();
    takeInjectedFaults(injected);
    // Only a file of that very name lends its permissions: a link there may point anywhere.
    struct stat existing {};
    const bool exists = ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (exists) setNormalAttributes(target_);
    const std::string name = baseName(target_);
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd_ < 0; ++attempt) {
        path_ = joinPath(folderOf(target_), injected.temporaryName
                                                ? injected.temporaryName(name, attempt)
                                                : randomTemporaryName(name));
        // Exclusive creation never follows a link and never opens a file someone else made.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(WriteOutcome::notCreated, errno);
        return;
    }
    created_ = true;
    // Tells removeStaleTemporaryFiles that the file is being written.
    flock(fd_, LOCK_EX | LOCK_NB);
    if (exists) fchmod(fd_, (existing.st_mode & 07777) | S_IWUSR);
}

AtomicFile::~AtomicFile() {
    if (created_ && !committed_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

void AtomicFile::limitPermissionsTo(const std::string& source) {
    struct stat original {};
    struct stat made {};
    if (fd_ < 0 || ::stat(source.c_str(), &original) != 0 || ::fstat(fd_, &made) != 0) return;
    ::fchmod(fd_, (made.st_mode & original.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

void AtomicFile::fail(WriteOutcome outcome, int error) {
    if (result_.ok()) result_ = {outcome, error};
}

std::optional<uint64_t> AtomicFile::seek(int64_t offset, From from) {
    if (fd_ < 0) return std::nullopt;
    const int whence = from == From::start ? SEEK_SET : from == From::current ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_, off_t(offset), whence);
    return at < 0 ? std::nullopt : std::optional<uint64_t>(uint64_t(at));
}

bool AtomicFile::writeBytes(const uint8_t* p, size_t size) {
    for (size_t left = size; left > 0;) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(WriteOutcome::notWritten, n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

WriteResult AtomicFile::commit(Replace replace, Durability durability) {
    if (!result_.ok()) return result_;
    if (durability == Durability::flushed && ::fsync(fd_) != 0) {
        fail(WriteOutcome::notWritten, errno);
        return result_;
    }
    // Renamed while still open, so that the writer's lock covers the file to the end.
    const bool renamed = replace == Replace::existing
                             ? std::rename(path_.c_str(), target_.c_str()) == 0
                             : moveFile(path_, target_);
    if (!renamed) {
        fail(WriteOutcome::notReplaced, errno);
        return result_;
    }
    committed_ = true;
    ::close(std::exchange(fd_, -1));
    if (durability == Durability::flushed)
        folderFlushError_ = syncFolder(folderOf(target_), flushFault_);
    return result_;
}

int removeStaleTemporaryFiles(const std::string& folder, std::chrono::seconds minimumAge) {
    int removed = 0;
    for (const DirEntry& entry : findFiles(folder, "*.*")) {
        if (entry.isFolder || !isTemporaryFileName(entry.name)) continue;
        const std::string path = joinPath(folder.empty() ? "." : folder, entry.name);
        // A link is nothing we made: O_NOFOLLOW refuses it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (isStale(fd, path, minimumAge) && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace qvr::platform
