#pragma once
// qvrmulti, the scan's temporary folder in the save folder: the parts of split images found
// in zip archives and numbered gzip sets are written there and joined from there. It lives
// for one scan pass and is emptied and removed at its end, whatever it still holds.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qvr {

class WorkFolder {
public:
    // Creates qvrmulti in `saveDirectory`, emptying what an interrupted scan left there. When
    // the save folder cannot take it, a private folder in the system's temporary folder
    // serves instead, so that split images never depend on the save folder being writable.
    explicit WorkFolder(const std::string& saveDirectory);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes one part under the last component of `name` (a member name may carry folders).
    // False when the name is empty or a dot name, or writing failed.
    bool write(const std::string& name, const uint8_t* data, size_t size) const;
    // Deletes every file in the folder, so that nothing left by one archive joins another's set.
    void clear() const;

private:
    std::string path_;
};

}  // namespace qvr
