#pragma once
// An open folder that is never a link. QVR empties its work folders and writes into them
// through one, so that a link planted under a work folder's name never turns a deletion or a
// write towards another folder. Every operation works relative to the open folder (openat,
// unlinkat), so a folder renamed or replaced by a link after it was opened is not followed
// either.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

namespace qvr::platform {

class FolderHandle {
public:
    // Opens `path` when its last component is a real folder, not a link; nullopt otherwise.
    static std::optional<FolderHandle> open(const std::string& path);
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;

    // Deletes every entry directly in the folder that is not a folder: a link is deleted
    // itself, never what it points to, and subfolders are neither entered nor removed.
    // Failures are ignored.
    void deleteFiles() const;
    // Creates or truncates the file `name` in the folder (never through a link) and writes
    // `data` into it; the cause when any step fails, an empty code otherwise.
    std::error_code writeFile(const std::string& name, const void* data, size_t size) const;
    // Takes an exclusive advisory lock on the folder without waiting; it is held until the
    // handle closes. False when another process holds it or the file system has no locks.
    bool tryLock() const;
    // The folder's last change.
    std::time_t modified() const;

private:
    explicit FolderHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace qvr::platform
