/*
 * Parses mount-table text one line at a time and reads the first four whitespace-separated fields.
 * It decodes octal escapes in the mount point and keeps the entry whose mount point holds the path
 * and is longest. The read-only flag comes from an exact "ro" among the comma-separated options.
 */
#include "platform/mount_table.h"

#include <sstream>

namespace qvr::platform {

namespace {

// The kernel writes blanks, tabs, newlines and backslashes in mount points as \ooo.
std::string unescapeOctal(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Three digits must follow the backslash: "a\040b" gives 0<<6|4<<3|0 = 32, a blank, so it
        // becomes "a b". Limiting the first digit to 0-3 keeps the value within a byte. Any other
        // backslash is kept as written.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += char((a - '0') << 6 | (b - '0') << 3 | (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool hasReadOnlyOption(const std::string& options) {
    std::istringstream in(options);
    std::string option;
    while (std::getline(in, option, ','))
        if (option == "ro") return true;
    return false;
}

bool holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    if (path.compare(0, mountPoint.size(), mountPoint) != 0) return false;
    // Only whole components match: "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not "/mnt/ab".
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

}  // namespace

std::optional<MountEntry> findMount(const std::string& mountsText,
                                    const std::string& canonicalPath) {
    std::optional<MountEntry> best;
    std::istringstream lines(mountsText);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, fsType, options;
        // Lines with fewer than four fields are skipped.
        if (!(fields >> device >> mountPoint >> fsType >> options)) continue;
        mountPoint = unescapeOctal(mountPoint);
        if (!holds(mountPoint, canonicalPath)) continue;
        // For "/home/u", "/" is kept first and then replaced by "/home", since 5 > 1.
        if (best && mountPoint.size() < best->mountPoint.size()) continue;
        best = MountEntry{mountPoint, fsType, hasReadOnlyOption(options)};
    }
    return best;
}

}  // namespace qvr::platform
