/*
 * The Windows side of ReadFile. Paths go through apiPath, a folder or device is refused by name,
 * and the opened handle is checked again to be a disk file that is not a folder. The handle is
 * kept in the shared class as an intptr_t. Reads come in steps because the API takes a DWORD
 * count.
 */
#include <utility>

#include "platform/read_file.h"
#include "platform/windows_api.h"

namespace qvr::platform {

using windows::apiPath;

namespace {

// A disk file, not a folder, device, pipe or reparse point of another kind than a link.
bool isRegular(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    // Both tests are needed: FILE_TYPE_DISK rules out pipes and character devices, and the
    // attribute rules out a folder.
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool isSpecialFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(apiPath(path).c_str());
    // A name whose attributes cannot be read is not special here; the open that follows fails on
    // its own.
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

std::optional<ReadFile> ReadFile::open(const std::string& path) {
    if (isSpecialFile(path)) return std::nullopt;
    windows::Handle file(CreateFileW(apiPath(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        windows::setErrnoFromWindows();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    // The Handle still owns the file here, so returning closes it; release() hands it over only
    // after both checks pass.
    if (!isRegular(file.get()) || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
    return ReadFile(reinterpret_cast<intptr_t>(file.release()), uint64_t(size.QuadPart));
}

ReadFile::~ReadFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

ReadFile::ReadFile(ReadFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

std::optional<size_t> ReadFile::read(void* dest, size_t length) {
    auto* bytes = static_cast<uint8_t*>(dest);
    size_t done = 0;
    while (done < length) {
        // Steps of at most 1 GiB keep each count within a DWORD. For example, a 3 GiB request is
        // read in three steps of 1 GiB.
        const DWORD step = DWORD(std::min<size_t>(length - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), bytes + done, step, &got, nullptr)) {
            windows::setErrnoFromWindows();
            return std::nullopt;
        }
        // A successful read of zero bytes is the end of the file.
        if (got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace qvr::platform
