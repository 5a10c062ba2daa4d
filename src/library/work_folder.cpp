#include "library/work_folder.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "library/scan_failure.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kNamePrefix[] = "qvrmulti.";
constexpr size_t kRandomLength = 6;  // makeUniqueFolder's random part
// A leftover is a folder no scan has changed for this long and no running scan holds. The
// lock alone tells; the age covers the moment between making a folder and locking it, and
// file systems whose locks other machines do not see.
constexpr std::time_t kStaleSeconds = 10 * 60;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(char c) {
    return isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// qvrmulti.<process>-<random>, as makeFolder names them.
bool isWorkFolderName(const std::string& name) {
    const std::string prefix = kNamePrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos) return false;
    const std::string process = rest.substr(0, dash);
    const std::string random = rest.substr(dash + 1);
    return std::all_of(process.begin(), process.end(), isAsciiDigit) &&
           random.size() == kRandomLength &&
           std::all_of(random.begin(), random.end(), isAsciiAlnum);
}

// A new folder of this process's own in `parent` (made exclusively and never through a link);
// empty, with errno set, when it cannot be made.
std::string makeFolder(const std::string& parent) {
    return platform::makeUniqueFolder(parent,
                                      kNamePrefix + std::to_string(platform::processId()) + "-")
        .value_or(std::string());
}

}  // namespace

WorkFolder::WorkFolder(const std::string& saveDirectory) {
    // No save folder set: never the current folder in its place.
    if (!saveDirectory.empty()) {
        removeStaleWorkFolders(saveDirectory);
        path_ = makeFolder(saveDirectory);
        const int cause = errno;
        if (path_.empty())
            unavailable_ = "could not make a work folder in \"" + saveDirectory +
                           "\": " + std::generic_category().message(cause);
    }
    if (path_.empty()) {
        const std::string temporary = platform::temporaryFolder();
        removeStaleWorkFolders(temporary);
        path_ = makeFolder(temporary);
    }
    if (!path_.empty()) folder_ = platform::FolderHandle::open(path_);
    const int cause = errno;
    if (folder_) {
        folder_->tryLock();  // without locks the age alone protects it
        unavailable_.clear();
    } else if (unavailable_.empty()) {
        unavailable_ = "could not make a work folder: " + std::generic_category().message(cause);
    }
}

WorkFolder::~WorkFolder() {
    if (!folder_) return;
    folder_->deleteFiles();
    // Removed while still locked, so that no other scan takes it for a leftover meanwhile.
    platform::removeFolder(path_);
}

bool WorkFolder::write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string base = platform::baseName(name);
    if (base.empty() || base == "." || base == "..") return false;
    if (!folder_) throw ScanFailure(unavailable_);
    if (const std::error_code failure = folder_->writeFile(base, data, size))
        throw ScanFailure("could not write \"" + base + "\" in the work folder \"" + path_ +
                          "\": " + failure.message());
    return true;
}

void WorkFolder::clear() const {
    if (folder_) folder_->deleteFiles();
}

void removeStaleWorkFolders(const std::string& folder) {
    if (folder.empty()) return;
    const std::time_t now = std::time(nullptr);
    for (const platform::DirEntry& entry : platform::findFiles(folder, "qvrmulti.*")) {
        // The listing leaves out links to folders; the handle refuses one that appears since.
        if (!entry.isFolder || !isWorkFolderName(entry.name)) continue;
        const std::string path = platform::joinPath(folder, entry.name);
        auto handle = platform::FolderHandle::open(path);
        if (!handle || now - handle->modified() < kStaleSeconds || !handle->tryLock()) continue;
        handle->deleteFiles();
        platform::removeFolder(path);
    }
}

}  // namespace qvr
