#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/atomic_file_names.h"
#include "platform/file_system.h"
#include "platform/windows_api.h"

namespace qvr::platform {

using windows::apiPath;

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Locks the whole file for its writer without waiting: removeStaleTemporaryFiles leaves a
// locked file alone, and the lock ends with the process that holds it, a killed one too.
bool lockWhole(HANDLE file) {
    OVERLAPPED at{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &at) != 0;
}

// The file a link at `target` names, for Links::follow; the target itself otherwise.
std::string followedTarget(const std::string& target, Links links) {
    if (links == Links::replace) return target;
    windows::Handle file(CreateFileW(apiPath(target).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return target;
    wchar_t buffer[32768];
    const DWORD length = GetFinalPathNameByHandleW(file.get(), buffer, 32768, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 32768) return target;
    std::string path = windows::utf8(std::wstring(buffer, length));
    if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
    if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target, Links links)
    : target_(followedTarget(target, links)) {
    const AtomicWriteFaults injected = currentAtomicWriteFaults();
    takeInjectedFaults(injected);
    // A read-only attribute would refuse the replacement.
    if (fileExists(target_)) setNormalAttributes(target_);
    const std::string name = baseName(target_);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == INVALID_HANDLE_VALUE;
         ++attempt) {
        path_ = joinPath(folderOf(target_), injected.temporaryName
                                                ? injected.temporaryName(name, attempt)
                                                : randomTemporaryName(name));
        // CREATE_NEW never opens a file or link that is already there. Others may read the
        // file and rename it (our own commit does), never write it.
        file = CreateFileW(apiPath(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        fail(WriteOutcome::notCreated, windows::setErrnoFromWindows());
        return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(file);
        DeleteFileW(apiPath(path_).c_str());
        fail(WriteOutcome::notCreated, EMFILE);
        return;
    }
    created_ = true;
    lockWhole(file);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) _close(fd_);
    if (created_ && !committed_) DeleteFileW(apiPath(path_).c_str());
}

// A new file takes its permissions from its folder: there is nothing to narrow by hand.
void AtomicFile::limitPermissionsTo(const std::string&) {}

void AtomicFile::fail(WriteOutcome outcome, int error) {
    if (result_.ok()) result_ = {outcome, error};
}

std::optional<uint64_t> AtomicFile::seek(int64_t offset, From from) {
    if (fd_ < 0) return std::nullopt;
    LARGE_INTEGER distance{}, at{};
    distance.QuadPart = offset;
    const DWORD method = from == From::start     ? FILE_BEGIN
                         : from == From::current ? FILE_CURRENT
                                                 : FILE_END;
    if (!SetFilePointerEx(handleOf(fd_), distance, &at, method)) return std::nullopt;
    return uint64_t(at.QuadPart);
}

bool AtomicFile::writeBytes(const uint8_t* p, size_t size) {
    for (size_t left = size; left > 0;) {
        DWORD done = 0;
        const DWORD step = DWORD(std::min<size_t>(left, 1u << 30));
        if (!WriteFile(handleOf(fd_), p, step, &done, nullptr) || done == 0) {
            fail(WriteOutcome::notWritten, windows::setErrnoFromWindows());
            return false;
        }
        p += done;
        left -= done;
    }
    return true;
}

WriteResult AtomicFile::commit(Replace replace, Durability durability) {
    if (!result_.ok()) return result_;
    if (durability == Durability::flushed && !FlushFileBuffers(handleOf(fd_))) {
        fail(WriteOutcome::notWritten, windows::setErrnoFromWindows());
        return result_;
    }
    // Renamed while still open, so that the writer's lock covers the file to the end; with
    // write-through the rename is on the disk when the call returns.
    DWORD flags = durability == Durability::flushed ? MOVEFILE_WRITE_THROUGH : 0;
    if (replace == Replace::existing) flags |= MOVEFILE_REPLACE_EXISTING;
    if (!MoveFileExW(apiPath(path_).c_str(), apiPath(target_).c_str(), flags)) {
        fail(WriteOutcome::notReplaced, windows::setErrnoFromWindows());
        return result_;
    }
    committed_ = true;
    _close(std::exchange(fd_, -1));
    if (durability == Durability::flushed && flushFault_) folderFlushError_ = *flushFault_;
    return result_;
}

int removeStaleTemporaryFiles(const std::string& folder, std::chrono::seconds minimumAge) {
    int removed = 0;
    const auto now = std::chrono::system_clock::now();
    for (const DirEntry& entry : findFiles(folder, "*.*")) {
        if (entry.isFolder || !isTemporaryFileName(entry.name)) continue;
        if (now - std::chrono::system_clock::from_time_t(entry.modified) < minimumAge) continue;
        const std::string path = joinPath(folder.empty() ? "." : folder, entry.name);
        // A link is nothing we made: it is opened as itself and left alone.
        windows::Handle file(CreateFileW(apiPath(path).c_str(), GENERIC_READ | DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                         nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file || !GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
            continue;
        // A live writer holds its lock.
        if (!lockWhole(file.get())) continue;
        FILE_DISPOSITION_INFO dispose{TRUE};
        if (SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose))
            ++removed;
    }
    return removed;
}

}  // namespace qvr::platform
