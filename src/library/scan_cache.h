#pragma once
// What earlier scans found in each file, kept beside qvr.dat so that a rescan reads only the
// files that changed. It is only ever a shortcut: a file is taken from it only when every file
// its findings came from has the very stamp it had when it was read, in the same ROM folder,
// under the same version of the scan; anything else (a missing, damaged, older or foreign
// cache, a changed file, a file that was still being written) means reading the file again.
//
// Findings are kept only when they are certain to come out the same from the same bytes: a
// game, or an archive without ROMs. Files with errors, and files that gave nothing, are read
// on every scan, so that a passing fault (a disk or share that failed a read) never sticks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/item_findings.h"
#include "library/scan_item.h"
#include "platform/atomic_file.h"
#include "platform/file_stamp.h"

namespace qvr {

inline constexpr char kScanCacheName[] = "qvrscan.cache";
// Beside qvr.dat in the program folder.
std::string scanCachePath(const std::string& programFolder);

// The files one item's findings come from, with their stamps, in the order the folder listed
// them: the file itself, and for a split image or a numbered set every file of its folder that
// could be one of its parts, so that a part added, removed or changed reads the set again.
struct ScanInputs {
    std::vector<platform::StampedName> files;
};

// The stamps of one folder's files, taken before any of them is read, indexed for finding each
// item's inputs.
class FolderStamps {
public:
    explicit FolderStamps(std::vector<platform::StampedName> files);
    ScanInputs inputsOf(const ScanItem& item) const;

private:
    std::vector<platform::StampedName> files_;
    std::unordered_map<std::string, size_t> byName_;
    // Files by the upper-cased text up to their last dot, which every part of a set shares.
    std::unordered_map<std::string, std::vector<size_t>> byStem_;
};

enum class CacheLoad {
    loaded,
    missing,
    damaged,  // cut short, or its check sum fails
    foreign,  // another version of the scan, or another ROM folder
};

class ScanCache {
public:
    // `romPath` is the folder the scan reads. Files changed at or after `settledBeforeNs`
    // (wall-clock nanoseconds) are not remembered: a file system that keeps coarse times could
    // change such a file again within the same time step, unseen.
    ScanCache(std::string romPath, int64_t settledBeforeNs);

    CacheLoad load(const std::string& path);

    struct Hit {
        ItemFindings findings;
        // The findings hold only while the scan's working buffer has this size (a gzip file
        // that filled it); 0 when they hold whatever its size.
        size_t bufferSize = 0;
    };
    // What the last scan found in the item, when its inputs are as they were then; the
    // findings are then kept for the next scan as well.
    std::optional<Hit> reuse(const ScanItem& item, const ScanInputs& inputs);

    // Keeps what the item gave for the next scan. `inputs` are the stamps taken before the
    // file was read; `bufferSize` the working buffer's size the scan had when it added them.
    void remember(const ScanItem& item, const ScanInputs& inputs, const ItemFindings& findings,
                  size_t bufferSize);

    // Writes what this scan remembered (and nothing of files that are gone); with nothing
    // remembered, removes the file instead.
    platform::WriteResult save(const std::string& path) const;

    // The files whose findings the scan took from here instead of reading them.
    void countReused() { ++reused_; }
    int reused() const { return reused_; }

private:
    struct Entry {
        std::vector<platform::StampedName> inputs;
        uint64_t bufferSize = 0;
        std::vector<uint8_t> findings;  // encoded
    };

    std::string romPath_;
    int64_t settledBeforeNs_;
    std::unordered_map<std::string, Entry> previous_;
    std::unordered_map<std::string, Entry> next_;
    int reused_ = 0;
};

}  // namespace qvr
