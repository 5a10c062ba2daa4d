#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/windows_api.h"

namespace qvr::platform {

namespace {

// 100-nanosecond steps between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000;

int64_t nanoseconds(int64_t fileTime) { return (fileTime - kEpochDifference) * 100; }
int64_t nanoseconds(const FILETIME& t) {
    return nanoseconds(int64_t(uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime));
}

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path) {
    windows::Handle file(CreateFileW(windows::apiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    FILE_BASIC_INFO basic{};
    // The change time notices a rename or an attribute change too; where the file system keeps
    // none, the write time stands in.
    const int64_t changed =
        GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) &&
                basic.ChangeTime.QuadPart != 0
            ? nanoseconds(basic.ChangeTime.QuadPart)
            : nanoseconds(info.ftLastWriteTime);
    return FileStamp{info.dwVolumeSerialNumber,
                     uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow,
                     uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow,
                     nanoseconds(info.ftLastWriteTime), changed};
}

std::vector<StampedEntry> listFolderStamped(const std::string& folder) {
    std::vector<StampedEntry> found;
    // findFiles already leaves out what the listing rules leave out (links to folders among
    // them); each entry is then stamped through its own handle, folders included.
    for (const DirEntry& entry : findFiles(folder, "*")) {
        if (auto stamp = fileStamp(joinPath(folder.empty() ? "." : folder, entry.name)))
            found.push_back({entry.name, entry.isFolder, *stamp});
    }
    return found;
}

int64_t wallClockNs() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return nanoseconds(now);
}

}  // namespace qvr::platform
