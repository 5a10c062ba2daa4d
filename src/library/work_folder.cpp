#include "library/work_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "archive/folder_helpers.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

std::string privateTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvrmulti-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

WorkFolder::WorkFolder(const std::string& saveDirectory) {
    path_ = platform::joinPath(saveDirectory, "qvrmulti");
    if (platform::createFolder(path_))
        clear();
    else
        path_ = privateTemporaryFolder();
}

WorkFolder::~WorkFolder() {
    if (!path_.empty()) emptyFolder(path_, true);
}

bool WorkFolder::write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string base = platform::baseName(name);
    if (path_.empty() || base.empty() || base == "." || base == "..") return false;
    const std::string target = platform::joinPath(path_, base);
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool written = writeAll(fd, data, size);
    return ::close(fd) == 0 && written;
}

void WorkFolder::clear() const {
    if (!path_.empty()) emptyFolder(path_, false);
}

}  // namespace qvr
