/*
 * Implements file_system.h on Windows through the wide Win32 calls on apiPath forms of the paths.
 * Failures set errno from the Windows error, so callers read errno as on POSIX. Listing follows
 * links to files only, as the POSIX side does. Same-folder tests compare volume serial and file
 * index, and copies pass through AtomicFile. DOS times go through the system's own FAT time
 * conversions, with the same clamping to 1980–2107.
 */
#include <cerrno>
#include <random>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/windows_api.h"

namespace qvr::platform {

using windows::apiPath;

namespace {

std::optional<WIN32_FILE_ATTRIBUTE_DATA> attributesOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // On failure errno is set from the Windows error, so callers such as copyFile's existence
    // check can rely on it.
    if (!GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data)) {
        windows::setErrnoFromWindows();
        return std::nullopt;
    }
    return data;
}

bool isFolderAttribute(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// The file or folder a path names, opened for reading its facts (a link is followed).
windows::Handle openForFacts(const std::string& path) {
    // FILE_READ_ATTRIBUTES is enough for GetFileInformationByHandle. The wide share flags keep
    // other open handles from blocking the call, and FILE_FLAG_BACKUP_SEMANTICS is what lets a
    // folder be opened.
    return windows::Handle(CreateFileW(apiPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
}

}  // namespace

void listFolder(const std::string& folder, const std::function<bool(const std::string&)>& wanted,
                const std::function<bool(const DirEntry&)>& visit) {
    WIN32_FIND_DATAW found{};
    // "\*" matches every entry; filtering is left to wanted.
    const std::wstring pattern = apiPath(folder) + L"\\*";
    // FindExInfoBasic skips the short 8.3 names, and FIND_FIRST_EX_LARGE_FETCH asks for larger
    // batches per call.
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = windows::utf8(found.cFileName);
        if (name == "." || name == ".." || !wanted(name)) continue;
        DWORD attributes = found.dwFileAttributes;
        // The 64-bit size is put together from its high and low halves.
        uint64_t size = uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
        FILETIME written = found.ftLastWriteTime;
        // A reparse-point entry is treated as a link, and the facts it reports are replaced by its
        // target's.
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link to a folder is left out; a link to a file counts as the file it names, and
            // one that names nothing is left out.
            if (isFolderAttribute(attributes)) continue;
            // An empty folder is listed as "."; the target's attributes are looked up through the
            // entry's full path.
            const auto target = attributesOf(joinPath(folder.empty() ? "." : folder, name));
            if (!target || isFolderAttribute(target->dwFileAttributes)) continue;
            attributes = target->dwFileAttributes;
            size = uint64_t(target->nFileSizeHigh) << 32 | target->nFileSizeLow;
            written = target->ftLastWriteTime;
        }
        const bool isFolder = isFolderAttribute(attributes);
        // The loop ends with break rather than return, so that FindClose still runs when visit
        // stops the walk.
        if (!visit(DirEntry{name, isFolder, isFolder ? 0 : size, windows::toTime(written)})) break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool fileExists(const std::string& path) {
    const auto data = attributesOf(path);
    // Any existing entry not marked as a folder counts as a file.
    return data && !isFolderAttribute(data->dwFileAttributes);
}

bool folderExists(const std::string& path) {
    const auto data = attributesOf(path);
    return data && isFolderAttribute(data->dwFileAttributes);
}

bool sameFolder(const std::string& a, const std::string& b) {
    // Handles are opened on both paths, and equal volume serial numbers and file indexes identify
    // one folder across links and different spellings.
    const windows::Handle first = openForFacts(a), second = openForFacts(b);
    BY_HANDLE_FILE_INFORMATION one{}, two{};
    if (first && second && GetFileInformationByHandle(first.get(), &one) &&
        GetFileInformationByHandle(second.get(), &two))
        return one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
               one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
    // Names compare without regard to case here, as the file system does.
    return apiPath(a) == apiPath(b) ||
           CompareStringOrdinal(apiPath(a).c_str(), -1, apiPath(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::optional<uint64_t> fileSize(const std::string& path) {
    const auto data = attributesOf(path);
    if (!data || isFolderAttribute(data->dwFileAttributes)) return std::nullopt;
    return uint64_t(data->nFileSizeHigh) << 32 | data->nFileSizeLow;
}

std::optional<std::time_t> fileModified(const std::string& path) {
    const auto data = attributesOf(path);
    if (!data) return std::nullopt;
    return windows::toTime(data->ftLastWriteTime);
}

bool setNormalAttributes(const std::string& path) {
    const auto data = attributesOf(path);
    if (!data) return false;
    // A file that is not read-only is left as it is.
    if (!(data->dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return true;
    // Only the read-only bit is cleared; the other attributes are written back unchanged.
    return SetFileAttributesW(apiPath(path).c_str(),
                              data->dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY)) != 0;
}

bool isReadOnly(const std::string& path) {
    const auto data = attributesOf(path);
    return data && (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

bool setReadOnly(const std::string& path) {
    const auto data = attributesOf(path);
    if (!data) return false;
    // The read-only bit is added to the existing attributes, not written in their place.
    return SetFileAttributesW(apiPath(path).c_str(),
                              data->dwFileAttributes | FILE_ATTRIBUTE_READONLY) != 0;
}

bool moveFile(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail; across volumes
    // the system copies and deletes.
    if (MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(),
                    MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return true;
    windows::setErrnoFromWindows();
    return false;
}

bool copyFile(const std::string& from, const std::string& to, bool overwrite) {
    // An existing target is refused up front with errno set to EEXIST; Replace::never at commit
    // refuses it again.
    if (!overwrite && attributesOf(to)) {
        errno = EEXIST;
        return false;
    }
    // Through the atomic writer, so that a failed copy never leaves half a file at `to`.
    const auto data = readWholeFile(from, uint64_t(1) << 40);
    if (!data) return false;
    AtomicFile copy(to);
    copy.write(data->data(), data->size());
    // The commit's result alone decides whether the copy succeeded.
    return copy.commit(overwrite ? Replace::existing : Replace::never).ok();
}

bool deleteFile(const std::string& path) {
    if (DeleteFileW(apiPath(path).c_str())) return true;
    windows::setErrnoFromWindows();
    return false;
}

bool createFolder(const std::string& path) {
    if (CreateDirectoryW(apiPath(path).c_str(), nullptr)) return true;
    // The error is saved before folderExists can overwrite it.
    const DWORD error = GetLastError();
    windows::setErrnoFromWindows(error);
    // ERROR_ALREADY_EXISTS counts as success only when the existing entry is a folder.
    return error == ERROR_ALREADY_EXISTS && folderExists(path);
}

bool removeFolder(const std::string& path) {
    if (RemoveDirectoryW(apiPath(path).c_str())) return true;
    windows::setErrnoFromWindows();
    return false;
}

std::optional<std::string> makeUniqueFolder(const std::string& parent, const std::string& prefix) {
    static constexpr char kDigits[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        // sizeof includes the terminating null, so the minus one leaves 62 characters to draw
        // from; with prefix "t", a name looks like "t" followed by six of them.
        for (int i = 0; i < 6; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
        const std::string path = joinPath(parent, name);
        // CreateDirectory never takes an existing folder or link: it fails on any entry there.
        if (CreateDirectoryW(apiPath(path).c_str(), nullptr)) return path;
        // Any error other than a name collision ends the attempts at once. One hundred collisions
        // in a row also end them.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    // errno is taken from the last error, whether a real failure or the final collision.
    windows::setErrnoFromWindows();
    return std::nullopt;
}

// A folder inherits its permissions from its parent: the user's own temporary folder and save
// folder are the user's alone. What is checked is that it is a real folder, not a link.
bool isOwnPrivateFolder(const std::string& path) {
    // GetFileAttributesW reports the reparse bit of the entry itself, so a link to a folder is
    // refused.
    const DWORD attributes = GetFileAttributesW(apiPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && isFolderAttribute(attributes) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string currentFolder() {
    // Asking with a zero-size buffer returns the size needed, including the terminating null.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(needed + 1);
    // The second call returns the length without the null, and that length is used to build the
    // string.
    const DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
    std::string folder = windows::utf8(std::wstring(buffer.data(), length));
    // A long-path prefix is stripped: "\\?\C:\games" becomes "C:\games".
    if (folder.rfind("\\\\?\\", 0) == 0) folder.erase(0, 4);
    return folder;
}

bool setCurrentFolder(const std::string& path) {
    // The current folder does not take the long-path prefix.
    std::wstring folder = windows::wide(path);
    return SetCurrentDirectoryW(folder.c_str()) != 0;
}

uint32_t toDosDateTime(std::time_t t) {
    FILETIME local{};
    WORD date = 0, time = 0;
    // t is turned into a UTC FILETIME and then into local time, because DOS times are local.
    const FILETIME universal = windows::toFileTime(t);
    if (!FileTimeToLocalFileTime(&universal, &local)) return 0;
    SYSTEMTIME parts{};
    if (!FileTimeToSystemTime(&local, &parts)) return 0;
    // FAT dates run from 1980 to 2107; earlier and later times take the nearest end.
    if (parts.wYear < 1980) return (1u << 5 | 1u) << 16;
    if (parts.wYear > 2107)
        return uint32_t(127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
    // A conversion failure gives 0, as do the earlier failures.
    if (!FileTimeToDosDateTime(&local, &date, &time)) return 0;
    return uint32_t(date) << 16 | time;
}

std::time_t fromDosDateTime(uint32_t dosDateTime) {
    FILETIME local{}, universal{};
    // A time that fails to convert gives -1, as mktime does on POSIX.
    if (!DosDateTimeToFileTime(WORD(dosDateTime >> 16), WORD(dosDateTime & 0xFFFF), &local) ||
        !LocalFileTimeToFileTime(&local, &universal))
        return std::time_t(-1);
    return windows::toTime(universal);
}

bool setFileModified(const std::string& path, std::time_t t) {
    // FILE_WRITE_ATTRIBUTES is enough for SetFileTime, and FILE_FLAG_BACKUP_SEMANTICS also lets a
    // folder be opened.
    windows::Handle file(CreateFileW(apiPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const FILETIME time = windows::toFileTime(t);
    // The creation time is left untouched (nullptr); the access and write times are both set to t.
    return file && SetFileTime(file.get(), nullptr, &time, &time);
}

bool isCdRomDrive(const std::string& path) {
    wchar_t volume[MAX_PATH + 1] = {};
    std::wstring full = apiPath(path);
    // The path is reduced to the root of the volume that holds it, for example "C:\" for
    // "C:\games\x".
    if (!GetVolumePathNameW(full.c_str(), volume, MAX_PATH + 1)) return false;
    if (GetDriveTypeW(volume) == DRIVE_CDROM) return true;
    // A volume mounted read-only cannot take a file either.
    DWORD flags = 0;
    // Besides a CD-ROM drive type, a volume flagged FILE_READ_ONLY_VOLUME also counts.
    return GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
           (flags & FILE_READ_ONLY_VOLUME);
}

}  // namespace qvr::platform
