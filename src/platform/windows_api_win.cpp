/*
 * Converts text between UTF-8 and UTF-16, turns portable paths into extended-length Windows paths,
 * maps Windows error codes onto errno values and converts between FILETIME and time_t. It also
 * takes a named mutex that stands for one folder's identity. apiPath builds on wide, and utf8 of a
 * wide pointer builds on utf8 of a wide string. Nothing here keeps state between calls. The folder
 * lock exists only as long as some handle to its mutex stays open.
 */
#include <cerrno>
#include <cwchar>

#include "platform/windows_api.h"

namespace qvr::platform::windows {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    // A first call with a null buffer measures the UTF-16 length. Passing the byte count means no
    // terminator is counted, so the string holds exactly the text. A failed call returns 0 and
    // gives an empty result.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    // The same measure-then-fill pattern applies here, and a failure again yields an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

// A null pointer gives an empty string instead of building a wide string from null.
std::string utf8(const wchar_t* text) { return text ? utf8(std::wstring(text)) : std::string(); }

std::wstring apiPath(const std::string& path) {
    std::wstring text = wide(path.empty() ? "." : path);
    for (wchar_t& c : text)
        if (c == L'/') c = L'\\';
    // A path that is already extended-length skips GetFullPathNameW and is returned as converted.
    if (text.rfind(L"\\\\?\\", 0) == 0) return text;
    const DWORD needed = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    // If the path cannot be measured, it comes back converted but without a prefix.
    if (needed == 0) return text;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(text.c_str(), needed, full.data(), nullptr);
    // The measured size counts the terminator while the returned length does not, so the resize
    // drops the trailing zero.
    full.resize(length);
    // A UNC path is rewritten with its two leading backslashes dropped, so \\server\share\a
    // becomes \\?\UNC\server\share\a.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

int setErrnoFromWindows(DWORD code) {
    // Any code not listed below maps to EIO. The value is both stored in errno and returned.
    int error = EIO;
    switch (code) {
        case ERROR_SUCCESS:
            error = 0;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            error = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            error = EACCES;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            error = EEXIST;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            error = ENOSPC;
            break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            error = EBUSY;
            break;
        case ERROR_NOT_SAME_DEVICE:
            error = EXDEV;
            break;
        case ERROR_DIR_NOT_EMPTY:
            error = ENOTEMPTY;
            break;
        case ERROR_DIRECTORY:
            error = ENOTDIR;
            break;
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
            error = ENOEXEC;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            error = ENAMETOOLONG;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            error = ENOMEM;
            break;
        case ERROR_INVALID_PARAMETER:
        case ERROR_INVALID_NAME:
            error = EINVAL;
            break;
        default:
            break;
    }
    errno = error;
    return error;
}

namespace {
// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000;
constexpr int64_t kStepsPerSecond = 10000000;
}  // namespace

std::time_t toTime(const FILETIME& fileTime) {
    // Joins the two halves into a count of 100-ns steps since 1601. For example, kEpochDifference
    // plus 15,000,000 steps gives 1 second. Division truncates, so sub-second parts are lost.
    const int64_t steps = int64_t(uint64_t(fileTime.dwHighDateTime) << 32 | fileTime.dwLowDateTime);
    return std::time_t((steps - kEpochDifference) / kStepsPerSecond);
}

FILETIME toFileTime(std::time_t t) {
    // This is the inverse of toTime: t = 1 gives 116444736010000000 steps, which is split into its
    // low and high halves.
    const uint64_t steps = uint64_t(int64_t(t) * kStepsPerSecond + kEpochDifference);
    return {DWORD(steps & 0xFFFFFFFFu), DWORD(steps >> 32)};
}

Handle lockFolderIdentity(HANDLE folder, bool& busy) {
    // Cleared first so that an empty result with busy false means failure, not a conflict.
    busy = false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder, &info)) return {};
    wchar_t name[96];
    // Keying the name on the volume serial and the file index makes different spellings of one
    // folder's path share a mutex.
    swprintf(name, 96, L"qvr-folder-lock-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
             info.nFileIndexHigh, info.nFileIndexLow);
    // Seen by every session where the system allows it, else by this session's programs.
    for (const wchar_t* space : {L"Global\\", L"Local\\"}) {
        Handle lock(CreateMutexW(nullptr, FALSE, (std::wstring(space) + name).c_str()));
        if (!lock) continue;
        // CreateMutexW still returns a handle when the mutex already exists, so only this error
        // code shows that someone else holds the folder. The mutex is never waited on; its
        // existence is the lock.
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            busy = true;
            return {};
        }
        return lock;
    }
    return {};
}

}  // namespace qvr::platform::windows
