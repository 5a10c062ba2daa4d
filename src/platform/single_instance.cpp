#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"

namespace qvr::platform {

namespace {

// The name in hexadecimal: any caption becomes a safe file name.
std::string hexOf(const std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The user's runtime folder when there is one, then /tmp (the user id is in the name).
std::vector<std::string> lockFolders() {
    std::vector<std::string> folders;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') folders.push_back(runtime);
    folders.push_back("/tmp");
    return folders;
}

// Long names are cut to keep within the file-name limit; 100 bytes tell captions apart.
std::string lockFileName(const std::string& name) {
    return "qvr-" + std::to_string(getuid()) + "-" + hexOf(name).substr(0, 200) + ".lock";
}

}  // namespace

// flock() locks belong to the open file description: a second lock object in the same process
// conflicts with the first just as another process does.
SingleInstanceLock::SingleInstanceLock(const std::string& name) {
    for (const std::string& folder : lockFolders()) {
        const std::string path = joinPath(folder, lockFileName(name));
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) break;
    }
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace qvr::platform
