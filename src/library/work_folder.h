#pragma once
// The scan's work folder: the parts of split images found in zip archives and numbered gzip
// sets are written there and joined from there. Every scan pass makes one of its own, named
// qvrmulti.<process>-<random> in the save folder, so that two scans sharing a save folder
// (the window and qvrtool, or two program folders) never empty each other's, and a link
// planted under a work folder's name is never followed. It is emptied and removed at the end
// of the pass, whatever it still holds; while the pass runs it holds a lock on it, which tells
// later scans that it is no leftover.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/folder_handle.h"

namespace qvr {

class WorkFolder {
public:
    // Makes the folder in `saveDirectory` after removing the leftovers of killed scans there.
    // When the save folder cannot take it, the system's temporary folder serves instead, so
    // that split images never depend on the save folder being writable.
    explicit WorkFolder(const std::string& saveDirectory);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes one part under the last component of `name` (a member name may carry folders).
    // False when that name is empty or a dot name. A write the file system refuses (a full
    // disk, say) throws ScanFailure, as does any write when no folder could be made.
    bool write(const std::string& name, const uint8_t* data, size_t size) const;
    // Deletes every file in the folder, so that nothing left by one archive joins another's set.
    void clear() const;

private:
    std::string path_;
    std::optional<platform::FolderHandle> folder_;
    std::string unavailable_;  // why no folder could be made
};

// Removes the work folders that scans killed part way left in `folder`: only folders whose
// names follow the work folders' pattern, unchanged for a while, that no running scan holds.
// Runs before every scan and at start-up.
void removeStaleWorkFolders(const std::string& folder);

}  // namespace qvr
