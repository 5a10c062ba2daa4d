#pragma once
// What tells one state of a file from another without reading it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr::platform {

// Which file it is (device and file number: a file replaced under the same name is another
// one), its size, and the times of its last write and of its last change of any kind (a write,
// a rename, a change of permissions, or a write time set back by hand), to the nanosecond
// where the file system keeps them.
struct FileStamp {
    uint64_t device = 0;
    uint64_t fileId = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` (a link is followed), or nullopt when there is none.
std::optional<FileStamp> fileStamp(const std::string& path);

struct StampedName {
    std::string name;
    FileStamp stamp;
};

struct StampedEntry {
    std::string name;
    bool isFolder = false;
    FileStamp stamp;  // of the file; a folder's own
};
// Every entry of `folder` but "." and "..", with its stamp, in the order the folder listing
// returns them, each looked at once. Links are followed to files only (stamped as the file): a
// link to a folder, or one that dangles or loops, is left out, as findFiles leaves it out. An
// unreadable folder gives none.
std::vector<StampedEntry> listFolderStamped(const std::string& folder);

// The wall-clock time now, on the scale of FileStamp's times.
int64_t wallClockNs();

}  // namespace qvr::platform
