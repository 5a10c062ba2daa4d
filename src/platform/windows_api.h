#pragma once
// What the Windows side of the platform layer shares: UTF-8 inside QVR, UTF-16 at the API, and
// the system's error codes told in errno's terms, which the rest of QVR reports.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace qvr::platform::windows {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& text);
std::string utf8(const wchar_t* text);

// The path for the API: backslashes, made absolute and given the "\\?\" prefix, so that paths
// longer than MAX_PATH work too. An empty path is the current folder.
std::wstring apiPath(const std::string& path);

// Sets errno from GetLastError() (or `code`), for callers that report errno's cause.
int setErrnoFromWindows(DWORD code = GetLastError());

// FILETIME and time_t.
std::time_t toTime(const FILETIME& fileTime);
FILETIME toFileTime(std::time_t t);

// Owns a HANDLE; INVALID_HANDLE_VALUE and null both mean none.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    HANDLE release() {
        HANDLE h = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return h;
    }
    void reset() {
        if (*this) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// An exclusive lock on a folder, which LockFileEx cannot lock: a named object for the folder's
// identity (volume and file number) that lives as long as its holder keeps it, a killed holder
// too. Empty when another holder has it (`busy` set) or it could not be made.
Handle lockFolderIdentity(HANDLE folder, bool& busy);

}  // namespace qvr::platform::windows
