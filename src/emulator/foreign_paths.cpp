/*
 * Maps host paths to the forms Wine and DOSBox show them in, and builds DOS 8.3 names. Both
 * mappings share backslashed, which writes each run of slashes as a single backslash. Before
 * mapping, dosBoxPath picks the deepest mount whose folder holds the path. isShortName and
 * shortAlias rely on isDosCharacter, which accepts only upper-case letters, so names are
 * upper-cased before they are tested.
 */
#include "emulator/foreign_paths.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// Characters DOS accepts in a name besides letters and digits.
bool isDosCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // Without the zero test, strchr would find the string's own terminator and accept '\0'.
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A host name part made fit for DOS: upper case, blanks and dots dropped, every other character
// DOS refuses (also each byte of a non-ASCII letter) replaced by '_'.
std::string dosPart(const std::string& part) {
    std::string out;
    for (char c : part) {
        // Example: "my game.v2" becomes "MYGAMEV2", and a two-byte non-ASCII letter becomes "__".
        if (c == ' ' || c == '.') continue;
        const char u = platform::asciiUpper(c);
        out += isDosCharacter(u) ? u : '_';
    }
    return out;
}

bool isTaken(const std::string& name, const std::vector<std::string>& taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const std::string& t) { return platform::equalsIgnoreCase(t, name); });
}

// Joins the parts of a path with backslashes, dropping empty parts (repeated separators).
std::string backslashed(const std::string& path) {
    std::string out;
    bool lastWasSeparator = false;
    for (char c : path) {
        if (c == '/') {
            // Only the first slash of a run writes a backslash: "/a//b/" gives "\a\b\", with the
            // trailing slash kept as one backslash.
            if (!lastWasSeparator) out += '\\';
            lastWasSeparator = true;
        } else {
            out += c;
            lastWasSeparator = false;
        }
    }
    return out;
}

}  // namespace

std::string wineDrivePath(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') return {};
    return "Z:" + backslashed(hostPath);
}

std::optional<std::string> dosBoxPath(const std::string& hostPath,
                                      const std::vector<DosMount>& mounts) {
    const DosMount* best = nullptr;
    size_t bestLength = 0;
    for (const DosMount& mount : mounts) {
        const std::string folder = platform::withoutTrailingSeparators(mount.hostFolder);
        if (folder.empty() || folder.front() != '/') continue;
        // The path must equal the mount folder or go on right after a slash, so a mount at
        // "/games" does not hold "/gamesx/a". A root mount holds every absolute path.
        const bool holds = hostPath == folder ||
                           (hostPath.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" ||
                             (hostPath.size() > folder.size() && hostPath[folder.size()] == '/')));
        if (holds && (best == nullptr || folder.size() > bestLength)) {
            best = &mount;
            bestLength = folder.size();
        }
    }
    if (best == nullptr) return std::nullopt;
    // A root mount keeps the whole path as its rest. With drive C mounted at "/games",
    // "/games/snes/a.smc" maps to "C:\snes\a.smc" and "/games" itself maps to "C:\".
    const std::string rest = hostPath.substr(bestLength == 1 ? 0 : bestLength);
    std::string below = backslashed(rest);
    if (below.empty() || below.front() != '\\') below.insert(below.begin(), '\\');
    return std::string(1, platform::asciiUpper(best->drive)) + ":" + below;
}

bool isShortName(const std::string& name) {
    const size_t dot = name.find('.');
    // The first dot splits base from extension, so a second dot lands in the extension and fails
    // the character test. "A.B.C" is not short, and neither is "GAME." with its empty extension.
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    const auto valid = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), isDosCharacter);
    };
    return valid(base) && valid(ext);
}

std::string shortAlias(const std::string& longName, const std::vector<std::string>& taken) {
    const std::string upperName = platform::upperCase(longName);
    if (isShortName(upperName) && !isTaken(upperName, taken)) return upperName;

    const size_t lastDot = longName.rfind('.');
    // A dot at the very start does not count, so ".cfg" gives the base "CFG" and no extension.
    const bool hasExtension = lastDot != std::string::npos && lastDot > 0;
    std::string base = dosPart(hasExtension ? longName.substr(0, lastDot) : longName);
    const std::string ext = hasExtension ? dosPart(longName.substr(lastDot + 1)).substr(0, 3) : "";
    // Characters are appended, not assigned or put in front, where GCC 12 sees a false overlap
    // in the library's own copy (-Wrestrict).
    if (base.empty()) base.push_back('_');
    for (unsigned n = 1;; ++n) {
        std::string tail(1, '~');
        tail += std::to_string(n);
        // The tail takes room from the base. "My Game.smc" gives "MYGAME~1.SMC", then ~2 and so
        // on; from ~10 on, the base keeps only five characters. The min keeps at least one base
        // character.
        const std::string alias = base.substr(0, 8 - std::min<size_t>(tail.size(), 7)) + tail +
                                  (ext.empty() ? "" : "." + ext);
        if (!isTaken(alias, taken)) return alias;
    }
}

}  // namespace qvr
