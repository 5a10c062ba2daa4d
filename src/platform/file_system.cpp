/*
 * Implements file_system.h on POSIX over stat, opendir, rename and chmod. Listing stats each name
 * that passes the caller's filter and follows links to files only. moveFile first tries a rename
 * that refuses an existing target, and falls back to copy-and-delete only when the two paths lie
 * on different file systems. copyFile writes through AtomicFile, so the target appears whole or
 * not at all. The remaining functions convert DOS times and test permission bits and mounts.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/folder_listing.h"
#include "platform/mount_table.h"
#include "platform/name_case.h"

namespace qvr::platform {

namespace {

// An empty folder means the current one, both for opendir and for building the paths of its
// entries.
std::string listingFolder(const std::string& folder) { return folder.empty() ? "." : folder; }

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// stat follows links, and any failure gives nullopt.
std::optional<struct stat> statOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Owns one descriptor and closes it when destroyed. A negative value, from a failed open, is never
// closed, and copying is forbidden so that the descriptor is closed only once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Renames, failing when the target exists.
bool renameNoReplace(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the kernel refuse an existing target within the same call, so no
    // check runs apart from the rename.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only EINVAL or ENOSYS, meaning the flag is unsupported, leads to the fallback. Any other
    // error, such as EEXIST or EXDEV, returns with errno intact for moveFile to read.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: link() refuses an existing target as well.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // Once the link exists, both names refer to the file, and removing the source completes the
    // move.
    if (unlink(from.c_str()) == 0) return true;
    // When the source cannot be removed, the new name is taken away again, and the errno from the
    // failed unlink is kept across that cleanup.
    const int linkErrno = errno;
    unlink(to.c_str());
    errno = linkErrno;
    return false;
}

// A move between file systems is a copy and a delete, as on the original system.
bool moveByCopy(const std::string& from, const std::string& to) {
    // The copy never overwrites, so an existing target makes the move fail.
    if (!copyFile(from, to, false)) return false;
    if (unlink(from.c_str()) == 0) return true;
    // A source that cannot be deleted leaves no second copy behind.
    unlink(to.c_str());
    return false;
}

// The canonical form of the nearest existing folder on the way up from `path`.
std::string canonicalExisting(const std::string& path) {
    // Walks up the path with folderOf until realpath succeeds. For "/mnt/cd/new/x", where "new"
    // does not exist, the result is the canonical "/mnt/cd". A bare name falls back to the current
    // folder.
    std::string current = path;
    for (;;) {
        char resolved[PATH_MAX];
        if (realpath(current.empty() ? "." : current.c_str(), resolved)) return resolved;
        // At the root, or on an empty path whose realpath(".") failed, the answer is "/".
        if (current.empty() || current == "/") return "/";
        current = folderOf(current);
    }
}

}  // namespace

// The wanted filter runs before any stat, so rejected names cost nothing. Returning false from
// visit ends the walk early.
void listFolder(const std::string& folder, const std::function<bool(const std::string&)>& wanted,
                const std::function<bool(const DirEntry&)>& visit) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(listingFolder(folder).c_str()));
    if (!dir) return;
    while (dirent* d = readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == ".." || !wanted(name)) continue;
        const std::string path = joinPath(listingFolder(folder), name);
        struct stat st {};
        // lstat shows whether the entry is itself a link. An entry that vanished in the meantime
        // is skipped.
        if (lstat(path.c_str(), &st) != 0) continue;
        // A link is followed once; a dangling, looping or folder-pointing link is left out. st
        // then holds the target's size and time.
        if (S_ISLNK(st.st_mode) && (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))) continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        // Folders report size 0. For a kept link, the size and time are the target's.
        if (!visit(DirEntry{name, isFolder, isFolder ? 0 : uint64_t(st.st_size), st.st_mtime}))
            return;
    }
}

bool fileExists(const std::string& path) {
    auto st = statOf(path);
    // Links are followed; only a regular file counts, so a device or pipe of that name gives
    // false.
    return st && S_ISREG(st->st_mode);
}

bool folderExists(const std::string& path) {
    auto st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

bool sameFolder(const std::string& a, const std::string& b) {
    const auto first = statOf(a), second = statOf(b);
    // When both paths exist, the same device and inode means the same folder, even when they are
    // reached through links.
    if (first && second) return first->st_dev == second->st_dev && first->st_ino == second->st_ino;
    const auto normal = [](const std::string& path) {
        // Otherwise the texts are compared lexically: "a/./b/" and "a/b" both become "a/b".
        std::string text = std::filesystem::path(path).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    };
    return normal(a) == normal(b);
}

std::optional<uint64_t> fileSize(const std::string& path) {
    auto st = statOf(path);
    if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
    return uint64_t(st->st_size);
}

std::optional<std::time_t> fileModified(const std::string& path) {
    auto st = statOf(path);
    if (!st) return std::nullopt;
    return st->st_mtime;
}

bool setNormalAttributes(const std::string& path) {
    // A link has no attributes of its own: replacing or deleting it never needs its target's.
    struct stat link {};
    // A link is left alone; only a non-link is checked further.
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return true;
    auto st = statOf(path);
    if (!st) return false;
    // A file the owner can already write needs no chmod.
    if (st->st_mode & S_IWUSR) return true;
    // Masking with 07777 keeps the permission and special bits and adds only the owner's write
    // bit.
    return chmod(path.c_str(), (st->st_mode & 07777) | S_IWUSR) == 0;
}

bool isReadOnly(const std::string& path) {
    auto st = statOf(path);
    return st && !(st->st_mode & S_IWUSR);
}

bool setReadOnly(const std::string& path) {
    auto st = statOf(path);
    if (!st) return false;
    // Write permission is removed for owner, group and others alike.
    return chmod(path.c_str(), st->st_mode & 07777 & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH}) == 0;
}

bool moveFile(const std::string& from, const std::string& to) {
    if (renameNoReplace(from, to)) return true;
    // Only a failure because the paths are on different devices leads to copy-and-delete; any
    // other failure is final.
    return errno == EXDEV && moveByCopy(from, to);
}

bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, and fstat then rejects anything that is
    // not a regular file.
    FileDescriptor source(open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (source.get() < 0 || fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    AtomicFile copy(to);
    if (!copy.isOpen()) return false;
    uint8_t buffer[1 << 16];
    for (;;) {
        ssize_t n = read(source.get(), buffer, sizeof buffer);
        // A read cut short by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!copy.write(buffer, size_t(n))) return false;
    }
    // The copy was made exclusively by us, under a name no one else uses.
    if (chmod(copy.temporaryPath().c_str(), st.st_mode & 07777) != 0) return false;
    // Replace::never makes the commit fail when the target exists and overwrite is false.
    return copy.commit(overwrite ? Replace::existing : Replace::never).ok();
}

bool deleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool createFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    // EEXIST counts as success only when the existing entry is a folder; a file of that name gives
    // false.
    return errno == EEXIST && folderExists(path);
}

bool removeFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

std::optional<std::string> makeUniqueFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = joinPath(parent, prefix + "XXXXXX");
    // mkdtemp fills in the six X's and creates the folder with mode 0700, writing the chosen name
    // back into pattern.
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return pattern;
}

bool isOwnPrivateFolder(const std::string& path) {
    struct stat st {};
    // (mode & 077) == 0 means the group and others have no permission bits at all.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string currentFolder() {
    std::vector<char> buffer(PATH_MAX);
    // The buffer is doubled on ERANGE until the path fits. Any other error gives "".
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool setCurrentFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

uint32_t toDosDateTime(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // FAT dates run from 1980 to 2107; earlier and later times take the nearest end.
    if (local.tm_year < 80) return (1u << 5 | 1u) << 16;
    if (local.tm_year > 207)
        return uint32_t(127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
    // For 2024-03-15 13:45:30 local time, the date is 44<<9 | 3<<5 | 15 and the time is 13<<11 |
    // 45<<5 | 15. Odd seconds round down.
    const uint32_t date = uint32_t(local.tm_year - 80) << 9 | uint32_t(local.tm_mon + 1) << 5 |
                          uint32_t(local.tm_mday);
    const uint32_t time =
        uint32_t(local.tm_hour) << 11 | uint32_t(local.tm_min) << 5 | uint32_t(local.tm_sec / 2);
    return date << 16 | time;
}

std::time_t fromDosDateTime(uint32_t dosDateTime) {
    const uint32_t date = dosDateTime >> 16;
    const uint32_t time = dosDateTime & 0xFFFF;
    std::tm local{};
    local.tm_year = int(date >> 9) + 80;
    local.tm_mon = int((date >> 5) & 15) - 1;
    local.tm_mday = int(date & 31);
    local.tm_hour = int(time >> 11);
    local.tm_min = int((time >> 5) & 63);
    // Seconds are stored halved, so the field is doubled back here.
    local.tm_sec = int(time & 31) * 2;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies. mktime returns -1 for a
    // time it cannot represent.
    local.tm_isdst = -1;
    return mktime(&local);
}

bool setFileModified(const std::string& path, std::time_t t) {
    // Both the access and the modification time are set to t. A flags value of 0 follows a link to
    // its target.
    const timespec times[2] = {{t, 0}, {t, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool isCdRomDrive(const std::string& path) {
    // The nearest existing folder is used, so that a path that does not yet exist still finds its
    // mount.
    const std::string canonical = canonicalExisting(path);
    struct statvfs vfs {};
    // Any read-only mount counts at once, without reading the mount table.
    if (statvfs(canonical.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY)) return true;
    // The mount table is read with a 16 MiB cap (1 << 24).
    auto mounts = readWholeFile("/proc/self/mounts", uint64_t(1) << 24);
    if (!mounts) return false;
    auto mount = findMount(std::string(mounts->begin(), mounts->end()), canonical);
    return mount && (mount->fsType == "iso9660" || mount->fsType == "udf" || mount->readOnly);
}

}  // namespace qvr::platform
