/*
 * Joins a split image into the working buffer. It opens parts 1, 2, 3 and so on by resolved name
 * until one is missing, drops the copier header of every part after the first, and appends the
 * remaining bytes at the current end. A size, count or read failure discards what was joined, and
 * the buffer is then finished empty.
 */
#include "library/split_image.h"

#include <algorithm>

#include "library/scan_file.h"
#include "library/scan_names.h"
#include "platform/file_system.h"
#include "rom/rom_analysis.h"

namespace qvr {

namespace {

std::optional<ScanFile> openPart(const std::string& folder, const std::string& name,
                                 std::string& path) {
    auto resolved = platform::resolveName(folder, name);
    if (!resolved) return std::nullopt;
    path = *resolved;
    return ScanFile::open(path);
}

}  // namespace

JoinedImage joinSplitImage(const std::string& folder, const std::string& partName,
                           RomBuffer& buffer, bool deleteParts) {
    JoinedImage joined;
    size_t end = 0;
    for (int n = 1;; ++n) {
        std::string path;
        auto part = openPart(folder, splitPartName(partName, n), path);
        if (!part) break;
        // The limit is checked after the open, so a set of exactly kMaxSplitParts parts still
        // joins; only an existing part 129 makes it too large.
        if (n > kMaxSplitParts) {
            joined.status = JoinStatus::tooLarge;
            break;
        }
        if (n == 1) joined.firstPartSize = part->size();
        // A later part shorter than 512 bytes gives all of its bytes to the header and adds
        // nothing.
        const uint64_t header = n == 1 ? 0 : std::min<uint64_t>(part->size(), kCopierHeaderBytes);
        const uint64_t length = part->size() - header;
        // Written as a subtraction so the sum cannot overflow; end never exceeds kMaxImageSize.
        if (length > kMaxImageSize - end) {
            joined.status = JoinStatus::tooLarge;
            break;
        }
        uint8_t copierHeader[kCopierHeaderBytes];
        auto read = part->read(copierHeader, size_t(header));
        uint8_t* dest = buffer.beginWrite(end + size_t(length)) + end;
        if (read && *read == header) read = part->read(dest, size_t(length));
        if (!read || *read != length) {
            joined.status = JoinStatus::unreadable;
            break;
        }
        end += size_t(length);
        joined.status = JoinStatus::joined;
        if (deleteParts) {
            part.reset();
            platform::deleteFile(path);
        }
    }
    // When part 1 cannot be opened, status stays firstPartMissing, since only a fully read part
    // sets joined.
    if (joined.status != JoinStatus::joined) end = 0;
    buffer.finishImage(end);
    joined.imageSize = end;
    return joined;
}

}  // namespace qvr
