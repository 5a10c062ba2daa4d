#include "library/set_aside_folder.h"

#include "library/compression_names.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"

namespace qvr {

namespace {

// More names than any folder holds: the search for a free one always ends.
constexpr int kMaxAttempts = 1'000'000;

}  // namespace

bool SetAsideFolder::ready() {
    if (!ready_)
        ready_ = platform::createFolder(path_) && platform::FolderHandle::open(path_).has_value();
    return *ready_;
}

std::optional<std::string> SetAsideFolder::moveIn(const std::string& from) {
    if (!ready()) return std::nullopt;
    const std::string name = platform::baseName(from);
    for (int n = 0; n < kMaxAttempts; ++n) {
        const std::string candidate = setAsideName(name, n);
        // Names differ only in case on the original system: such a name is taken too.
        if (platform::resolveName(path_, candidate)) continue;
        platform::setNormalAttributes(from);
        if (platform::moveFile(from, platform::joinPath(path_, candidate))) return candidate;
        // Taken in the meantime: try the next number. Any other failure ends the attempts.
        if (!platform::resolveName(path_, candidate)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qvr
