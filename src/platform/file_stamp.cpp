/*
 * Builds FileStamps on POSIX from stat data, with nanosecond write and change times, for one path
 * or for each entry of a folder. The folder walk stats each entry relative to the open folder's
 * descriptor. wallClockNs gives the current time on the same nanosecond scale, so that it can be
 * compared with stamp times.
 */
#include "platform/file_stamp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string_view>

namespace qvr::platform {

namespace {

// Seconds and nanoseconds are folded into one count: 2 s and 5 ns give 2000000005.
int64_t nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileStamp stampOf(const struct stat& st) {
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size), nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

std::vector<StampedEntry> listFolderStamped(const std::string& folder) {
    std::vector<StampedEntry> found;
    // An empty folder means the current folder.
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return found;
    // The folder's own descriptor lets fstatat look each name up inside the open folder, without
    // joining paths.
    const int fd = dirfd(dir.get());
    while (dirent* d = readdir(dir.get())) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Not following links here shows whether the entry is a link at all. An entry that cannot
        // be stat'ed is skipped.
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A link is followed by a second fstatat, which overwrites st, so a kept link is stamped
        // as its target. A target that is missing, loops or is a folder makes the entry be
        // skipped.
        if (S_ISLNK(st.st_mode) && (fstatat(fd, d->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode)))
            continue;
        found.push_back({std::string(name), S_ISDIR(st.st_mode), stampOf(st)});
    }
    return found;
}

// CLOCK_REALTIME counts from the same epoch as file times, so the two can be compared.
int64_t wallClockNs() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

}  // namespace qvr::platform
