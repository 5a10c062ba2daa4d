/*
 * Windows side of FolderHandle: the folder is opened as itself, never through a reparse point, and
 * its handle is wrapped in a C runtime descriptor so that fd_ has the same form as on other
 * systems. deleteFiles and writeFile work on the folder's current path, read back from the handle,
 * and remove links themselves rather than follow them. Locks taken by tryLock live in a
 * process-wide map keyed by descriptor and guarded by a mutex. The destructor drops a handle's
 * lock before it closes the descriptor.
 */
#include <fcntl.h>
#include <io.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/folder_handle.h"
#include "platform/windows_api.h"

namespace qvr::platform {

namespace {

// Once _open_osfhandle succeeds, the descriptor owns this handle, and _close on fd_ closes it.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The locks taken through open handles, which hold them until they close.
std::mutex locksGuard;
// Keyed by descriptor number, so the destructor must erase its entry before closing; otherwise a
// reused number would find a stale lock.
std::map<int, windows::Handle> locks;

// The folder's path as the system has it now (it may have been renamed since it was opened).
std::wstring pathOf(HANDLE folder) {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetFinalPathNameByHandleW(folder, buffer.data(), DWORD(buffer.size()),
                                                   FILE_NAME_NORMALIZED);
    // A result of 0 is a failure, and a result not smaller than the buffer means it was too small.
    // Both give an empty path, which callers treat as failure.
    if (length == 0 || length >= buffer.size()) return {};
    return std::wstring(buffer.data(), length);
}

std::error_code lastError() {
    return std::error_code(windows::setErrnoFromWindows(), std::generic_category());
}

}  // namespace

std::optional<FolderHandle> FolderHandle::open(const std::string& path) {
    // Opened as itself: a link (a reparse point) is refused below, never followed. Others may
    // not delete or rename the folder while it is open.
    HANDLE folder =
        CreateFileW(windows::apiPath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        windows::setErrnoFromWindows();
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // A folder reached through a reparse point is refused here, because
    // FILE_FLAG_OPEN_REPARSE_POINT opened the link itself and not its target.
    if (!GetFileInformationByHandle(folder, &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(folder);
        errno = ENOTDIR;
        return std::nullopt;
    }
    // On failure the handle is still ours and is closed; on success only the descriptor may close
    // it.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(folder), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(folder);
        return std::nullopt;
    }
    return FolderHandle(fd);
}

FolderHandle::~FolderHandle() {
    if (fd_ < 0) return;
    {
        std::lock_guard guard(locksGuard);
        // Erasing the entry destroys its windows::Handle, so the lock ends with this FolderHandle.
        locks.erase(fd_);
    }
    _close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    // The old descriptor moves into `other` and is closed when `other` is destroyed.
    std::swap(fd_, other.fd_);
    return *this;
}

void FolderHandle::deleteFiles() const {
    const std::wstring folder = pathOf(handleOf(fd_));
    if (folder.empty()) return;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while, continue jumps to the condition, so FindNextFileW still advances past "."
        // and "..".
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = found.dwFileAttributes;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // DeleteFileW refuses read-only files, so that attribute is cleared first.
            if (attributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
            DeleteFileW(path.c_str());  // a link to a file goes itself
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // Real subfolders match neither branch and are left as they are. Failures are ignored
            // throughout.
            RemoveDirectoryW(path.c_str());  // a link to a folder goes, never what it names
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::error_code FolderHandle::writeFile(const std::string& name, const void* data,
                                        size_t size) const {
    const std::wstring folder = pathOf(handleOf(fd_));
    if (folder.empty()) return lastError();
    const std::wstring path = folder + L"\\" + windows::wide(name);
    // A link planted under the name goes first: the new file is written in its place.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file yields INVALID_FILE_ATTRIBUTES, and nothing is deleted.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        DeleteFileW(path.c_str());
    // Share mode 0 keeps others out while writing. CREATE_ALWAYS truncates a file that is already
    // there.
    windows::Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr));
    if (!file) return lastError();
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD done = 0;
        // Each write is capped at 2^30 bytes so that the size fits a DWORD; 3 GiB goes out as
        // three writes. A write that makes no progress is treated as a failure, so the loop cannot
        // spin forever.
        if (!WriteFile(file.get(), bytes, DWORD(std::min<size_t>(size, 1u << 30)), &done,
                       nullptr) ||
            done == 0)
            return lastError();
        bytes += done;
        size -= done;
    }
    return {};
}

bool FolderHandle::tryLock() const {
    std::lock_guard guard(locksGuard);
    // A second call on the same handle reports the lock it already holds.
    if (locks.count(fd_)) return true;
    bool busy = false;
    windows::Handle lock = windows::lockFolderIdentity(handleOf(fd_), busy);
    if (!lock) return false;
    locks.emplace(fd_, std::move(lock));
    return true;
}

std::time_t FolderHandle::modified() const {
    FILETIME written{};
    // Gives 0 when the time cannot be read, as on other systems.
    if (!GetFileTime(handleOf(fd_), nullptr, nullptr, &written)) return 0;
    return windows::toTime(written);
}

}  // namespace qvr::platform
